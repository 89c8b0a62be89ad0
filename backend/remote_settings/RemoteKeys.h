#pragma once
// backend/remote_settings/RemoteKeys.h — every remote setting this program declares, with its
// built-in default. The users declare their variables from these, so a key and its default are
// written once:
//     RemoteBool enabled{RemoteKeys::IdfaAuthorizationEnabled, RemoteKeys::IdfaAuthorizationEnabledDefault};
#include <string_view>

namespace TarvoGM::RemoteSettings::RemoteKeys {

// Backend controller: ask for tracking authorization once the client is ready.
inline constexpr std::string_view IdfaAuthenticationOnInitialize = "idfaAuthenticationOnInitialize";
inline constexpr bool IdfaAuthenticationOnInitializeDefault = true;

// Tracking authorization.
inline constexpr std::string_view IdfaAuthorizationInterval = "idfaAuthorizationInterval";
inline constexpr int IdfaAuthorizationIntervalDefault = 3;
inline constexpr std::string_view IdfaAuthorizationInitialThreshold = "idfaAuthorizationInitialThreshold";
inline constexpr int IdfaAuthorizationInitialThresholdDefault = 1;
inline constexpr std::string_view IdfaAuthorizationEnabled = "idfaAuthorizationEnabled";
inline constexpr bool IdfaAuthorizationEnabledDefault = true;
inline constexpr std::string_view IdfaAuthorizationWithCustomUi = "idfaAuthorizationWithCustomUi";
inline constexpr bool IdfaAuthorizationWithCustomUiDefault = false;

// The tracking overlay's texts (rich text).
inline constexpr std::string_view IdfaAuthorizationHeader = "idfaAuthorizationHeader";
inline constexpr std::string_view IdfaAuthorizationHeaderDefault =
    "<b><color=#02CE55>Allow now</color></b>, so you will not be distracted by random ads later!";
inline constexpr std::string_view IdfaAuthorizationDesc = "idfaAuthorizationDesc";
inline constexpr std::string_view IdfaAuthorizationDescDefault = "97% of users want to see tailored ads.";

}  // namespace TarvoGM::RemoteSettings::RemoteKeys
