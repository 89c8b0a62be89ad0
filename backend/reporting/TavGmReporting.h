#pragma once
// backend/reporting/TavGmReporting.h — single player events and attributes sent to the backend.
//
// Reached as TavGm::Reporting(). Sends in-app payments with their receipt, the attribution
// (conversion) data, the push token, A/B test attributes and the advertising id, and passes ad
// notes on to the session reporter it owns (TavGmSessionReporting). Each send is a routine that
// builds its form with TavGm::CreateRequest(), posts it and judges the answer.
//
//   send             endpoint                            on failure
//   payment          /payment                            callback (false, ...), no retry
//   attribution      /updatePlayerAppsFlyerAttributes    retried every 10 s until accepted
//   push token       /updatePlayerPushAttributes         retried every 10 s until accepted
//   A/B attributes   /updatePlayerAbTestAttributes       callback false, no retry
//   advertising id   /updatePlayerAdvertiserId           retried every 10 s until accepted
// The stored flags of TavGmConfig (IsAttributionUpdated, IsPushTokenSent, IsAdvertisingIdUpdated)
// make the attribution, push and advertising-id sends happen once per installation.
//
// Life: InstallFactory() once before the backend controller is created (TavGm::Create then makes
// the service); it lives as long as the service context's run.
//
// Design decisions
//   - Held by shared_ptr; retries and one-shot handlers keep weak references, so a retry that
//     fires after the service is gone does nothing.
//   - One payment is reported at a time. A payment asked for while one is in flight is answered
//     at once with (false, none) rather than dropped without an answer.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/core/TavGmJson.h"
#include "backend/reporting/TavGmSessionReporting.h"
#include "backend/reporting/models/ImpressionData.h"
#include "backend/tracking/IDFAAuthorizationStatus.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/utils/AdFormat.h"

namespace TarvoGM {

class TavGmReporting : public std::enable_shared_from_this<TavGmReporting> {
 public:
  static constexpr float RetryIntervalInSeconds = 10.0f;

  // (success, the parsed answer or a JSON null for none)
  using PaymentCallback = std::function<void(bool, const JsonDictionary&)>;
  using AbTestCallback = std::function<void(bool)>;

  static std::shared_ptr<TavGmReporting> Create();
  // Lets TavGm::Create make this service (the core module cannot depend on this one).
  static void InstallFactory();

  // The last parsed answer of the attribution request (a JSON null before one arrived).
  static const JsonDictionary& AttributionParameters();

  ~TavGmReporting();
  TavGmReporting(const TavGmReporting&) = delete;
  TavGmReporting& operator=(const TavGmReporting&) = delete;

  bool IsPaymentInProgress() const;
  TavGmSessionReporting& SessionReporting() { return *_sessionReporting; }

  void SaveAdWatched(const Models::UpdateSession::ImpressionData& data) { _sessionReporting->SaveAdWatched(data); }
  void SaveAdWatched(TarvoUtils::Models::AdFormat format) { _sessionReporting->SaveAdWatched(format); }
  void UpdateEstimatedAdRevenue(double revenue, const std::string& adFormat) {
    _sessionReporting->UpdateEstimatedAdRevenue(revenue, adFormat);
  }

  // Reports a purchase once the backend is initialized. price and currency are sent only when given.
  void Payment(bool isSubscription, std::string receipt, bool userInitiated, std::optional<double> price,
               std::optional<std::string> currency, PaymentCallback callback);
  // Sends the stored conversion data once per installation (called by the attribution bridge).
  void UpdatePlayerAttribution();
  // Sends the push token once per installation; the second id is only logged.
  void UpdatePushToken(std::string pushToken, std::string oneSignalId);
  // Sets the player's A/B attributes on the backend; the configuration's own values stay.
  void UpdateAbTestAttributes(int abTestId, int abTestGroup, AbTestCallback callback);

  // Platform and tracking handlers (subscribed by Create).
  void OnAdvertisingIdReceived();
  void OnAuthorizationStatusChanged(Models::IDFAAuthorizationStatus status);

 private:
  struct PaymentArguments {
    bool isSubscription = false;
    std::string receipt;
    bool userInitiated = false;
    std::optional<double> price;
    std::optional<std::string> currency;
    PaymentCallback callback;
  };

  TavGmReporting();
  void SubscribeAll();
  void StartPayment(PaymentArguments arguments);
  void UpdateAdvertisingId(bool skipSentCheck);

  static engine::Routine PaymentRoutine(PaymentArguments arguments);
  static engine::Routine AttributionRoutine(std::weak_ptr<TavGmReporting> self);
  static engine::Routine PushTokenRoutine(std::weak_ptr<TavGmReporting> self, std::string pushToken,
                                          std::string oneSignalId);
  static engine::Routine AbTestRoutine(int abTestId, int abTestGroup, AbTestCallback callback);
  static engine::Routine AdvertisingIdRoutine(std::weak_ptr<TavGmReporting> self, bool skipSentCheck);

  std::shared_ptr<TavGmSessionReporting> _sessionReporting;
  std::string _paymentRoutineKey;  // the scheduler key of the payment routine, once started
  std::shared_ptr<engine::HandlerId> _authorizationSubscription;
};

}  // namespace TarvoGM
