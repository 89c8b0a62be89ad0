#pragma once
// engine/platform/Device.h — application and device information, and the URL opener.
//
// What a phone engine reports about the device, answered on a Linux desktop:
//   Platform          RuntimePlatform::Linux, named "Linux". The backend maps only iOS and Android to
//                     platform codes and everything else to its simulated code, so no phone name is faked.
//   SystemLanguage    English name of the message locale (LC_ALL, LC_MESSAGES, LANG), "Unknown" if none.
//   DeviceModel       /sys/class/dmi/id/product_name, or "PC" where the firmware gives none.
//   OperatingSystem   /etc/os-release PRETTY_NAME and uname: "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0 x86_64)".
//   DeviceUniqueId    stands in for Android's "android_id": 16 lowercase hex digits hashed from
//                     /etc/machine-id and the bundle id; without a machine id, a random id made once and
//                     kept in "device-id" in the data directory.
//   Reachability      ReachableViaLocalAreaNetwork while an interface other than loopback is up and has
//                     a route (/proc/net/route, /proc/net/ipv6_route; see RoutedInterfaces), which is
//                     what a phone on Wi-Fi reports; NotReachable otherwise. A desktop has no carrier
//                     network, so ReachableViaCarrierDataNetwork is never reported.
//   OpenUrl           http, https and market URLs only, handed to xdg-open as a single argument
//                     through posix_spawnp: no shell ever sees the URL.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Linux, Android, IPhone };

// The numbers are the engine's reachability values that the connectivity watcher compares.
enum class NetworkReachability : int {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

class Device {
 public:
  static RuntimePlatform Platform() { return RuntimePlatform::Linux; }
  static std::string PlatformName();

  // Set once by the application at start; empty until then.
  static void SetAppInfo(std::string version, std::string bundleId);
  static const std::string& AppVersion();
  static const std::string& BundleId();

  static std::string SystemLanguage();
  static std::string DeviceModel();
  static std::string OperatingSystem();
  static std::string DeviceUniqueId();
  static NetworkReachability Reachability();

  // False (and logged) for a refused URL or when the opener cannot be started. Returns once the
  // opener runs; it is reaped in the background.
  static bool OpenUrl(std::string_view url);
  // The program OpenUrl starts, "xdg-open" unless replaced (tests, headless runs). A page has no
  // programs to start: in the browser OpenUrl is window.open whatever is set here.
  static void SetUrlOpener(std::string program);
  // A stand-in that receives each URL OpenUrl accepts, in place of the program or the browser:
  // tests record with it what a player would have seen opened. An empty function removes it.
  using UrlOpenerStandIn = std::function<void(const std::string& url)>;
  static void SetUrlOpenerStandIn(UrlOpenerStandIn standIn);

 private:
  // The platform's opener for a URL that passed the check.
  static bool LaunchUrl(const std::string& url, const std::string& program);
  // A random id made once and kept in "device-id" in the data directory.
  static std::string StoredRandomId();
};

}  // namespace engine
