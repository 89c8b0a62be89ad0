/*
 * Sends the player's payments, attribution, push token, A/B group and advertising id to the
 * tracker as form posts. Each report is a coroutine that checks its preconditions, sends the form,
 * yields until the request is done and then acts on the answer. Attribution, push token and
 * advertising id set a flag in TavGmConfig on success and start again after an interval on
 * failure; payment and A/B reports give their outcome to a callback instead. Event handlers and
 * retries hold the reporter weakly, so waiting does not keep it alive.
 */
#include "backend/reporting/TavGmReporting.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/OutsideLog.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "backend/core/TavGmHelper.h"
#include "backend/core/WeakSubscription.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "foundation/log/TavLog.h"
#include "foundation/routines/CoroutineController.h"
#include "foundation/routines/EnumeratorExtensions.h"

namespace TarvoGM {

using Models::IDFAAuthorizationStatus;
using TarvoCoroutine::CoroutineController;

namespace {

constexpr const char* NotInitialized = "Tarvo GM is NOT initialized yet!";
// Used by the reports other than payment, which passes 0.0.
constexpr double RequestTimeoutSeconds = 10.0;

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavGm", TarvoLog::DebugLevels::Debug);
  return log;
}

// Holds the latest parsed attribution answer for the process. AttributionParameters hands out a
// reference to it, so readers see the content change when a new answer is parsed.
JsonDictionary& StoredAttributionParameters() {
  static JsonDictionary parameters;
  return parameters;
}

// True and False are for log text; Flag below gives the 1 or 0 that goes into the form.
const char* BoolText(bool value) { return value ? "True" : "False"; }
std::string Flag(bool value) { return value ? "1" : "0"; }

// A form that starts with the common fields and the player id.
engine::net::HttpForm PlayerForm() {
  // The routines check TavGm::IsInitialized before they call this, so the player id is read only
  // after initialization.
  engine::net::HttpForm form = TavGm::CreateRequest();
  form.Add("playerId", std::to_string(TavGm::PlayerId()));
  return form;
}

// Returns once the request is handed to the shared client, without waiting for the answer. The
// caller keeps the pointer to read the status and text after UntilDone.
std::shared_ptr<engine::net::HttpRequest> Send(const std::string& path, engine::net::HttpForm form, double timeout) {
  auto request = engine::net::HttpRequest::Post(TavGm::TavGmTrackerUrl() + path, std::move(form));
  request->SetTimeoutSeconds(timeout);
  engine::net::HttpClient::Shared().Send(request);
  return request;
}

// The lambda holds its own shared pointer, so the request lives as long as the wait polls it.
engine::Wait UntilDone(const std::shared_ptr<engine::net::HttpRequest>& request) {
  return engine::WaitUntil([request] { return request->IsDone(); });
}

// Waits on unscaled time, so slowing or pausing the game clock does not delay a retry. The actions
// passed in lock a weak pointer and do nothing if the reporter is gone.
template <class Action>
void AfterRetryInterval(Action action) {
  CoroutineController::DoAfterGivenTime(TavGmReporting::RetryIntervalInSeconds, std::move(action), std::nullopt,
                                        TarvoCoroutine::IfExists::Refuse, engine::TimeMode::Unscaled);
}

// The answer's attribution values are texts; a number or flag is kept as its text, anything else
// (a list, an object, null) is refused so that no garbage lands in the stored attribution.
std::optional<std::string> AttributionText(const JsonDictionary& answer, const char* key) {
  auto found = answer.find(key);
  // A missing key is not logged; the caller then leaves the config value as it was.
  if (found == answer.end()) return std::nullopt;
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number() || found->is_boolean()) return TavGmJson::ValueText(*found);
  Log().Error(fmt::format("Attribution value {0} is not a text and is ignored", key));
  return std::nullopt;
}

}  // namespace

TavGmReporting::TavGmReporting() : _sessionReporting(TavGmSessionReporting::Create()) {}

TavGmReporting::~TavGmReporting() = default;

// Subscribing is a separate step because weak_from_this yields an empty pointer until a shared_ptr
// owns the object, so it cannot be done in the constructor.
std::shared_ptr<TavGmReporting> TavGmReporting::Create() {
  std::shared_ptr<TavGmReporting> self(new TavGmReporting());
  self->SubscribeAll();
  return self;
}

void TavGmReporting::InstallFactory() {
  TavGm::SetReportingFactory([] { return Create(); });
}

const JsonDictionary& TavGmReporting::AttributionParameters() { return StoredAttributionParameters(); }

void TavGmReporting::SubscribeAll() {
  std::weak_ptr<TavGmReporting> weak = weak_from_this();
  SubscribeWeak(TavGmConfig::AdvertisingIdReceived(), weak,
                [](TavGmReporting& self) { self.OnAdvertisingIdReceived(); });
  // Only a decision that is still open needs the subscription below.
  if (TavGmIDFAController::IDFAAuthorizationStatus() != IDFAAuthorizationStatus::NotDetermined) return;
  auto event = TavGmIDFAController::AuthorizationStatusChanged();
  // The id sits in a member so that OnAuthorizationStatusChanged can end the subscription after
  // the first change.
  _authorizationSubscription = std::make_shared<engine::HandlerId>(0);
  *_authorizationSubscription = event.Subscribe([weak](IDFAAuthorizationStatus status) {
    if (auto self = weak.lock()) self->OnAuthorizationStatusChanged(status);
  });
}

// ---- payment ----

bool TavGmReporting::IsPaymentInProgress() const {
  // The key of a finished payment stays in the member, so a non-empty key alone does not mean that
  // one is running.
  return !_paymentRoutineKey.empty() && CoroutineController::IsCoroutineRunning(_paymentRoutineKey);
}

void TavGmReporting::Payment(bool isSubscription, std::string receipt, bool userInitiated, std::optional<double> price,
                             std::optional<std::string> currency, PaymentCallback callback) {
  std::weak_ptr<TavGmReporting> weak = weak_from_this();
  // The deferred action shares the arguments through a pointer and moves them out when it runs, so
  // it is cheap to copy but must run only once.
  auto arguments = std::make_shared<PaymentArguments>(PaymentArguments{
      isSubscription, std::move(receipt), userInitiated, price, std::move(currency), std::move(callback)});
  TavGm::DoAfterInitialized([weak, arguments] {
    if (auto self = weak.lock()) self->StartPayment(std::move(*arguments));
  });
}

void TavGmReporting::StartPayment(PaymentArguments arguments) {
  if (arguments.receipt.empty()) {
    Log().Error("Receipt is EMPTY!");
    if (arguments.callback) arguments.callback(false, JsonDictionary());
    return;
  }
  // One payment runs at a time: IsPaymentInProgress looks at a single key, which a second start
  // would overwrite. The refused caller hears false at once.
  if (IsPaymentInProgress()) {
    Log().Error("A payment is already being reported; this one is refused");
    if (arguments.callback) arguments.callback(false, JsonDictionary());
    return;
  }
  Log().Debug("Payment is started");
  engine::Routine routine = PaymentRoutine(std::move(arguments));
  // The key is taken before the routine is moved into StartCoroutine, while the local variable
  // still holds it.
  _paymentRoutineKey = CoroutineController::DefaultKey(routine);
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(std::move(routine));
}

engine::Routine TavGmReporting::PaymentRoutine(PaymentArguments arguments) {
  if (!TavGm::IsInitialized()) {
    Log().Error(NotInitialized, "PaymentRoutine");
    co_return;
  }
  // The same text serves the log and the form, so a price of 4.99 appears as 4.99 in both. Without
  // a price it is empty in the log.
  const std::string price = arguments.price ? fmt::format("{}", *arguments.price) : std::string();
  Log().Debug(fmt::format("Payment:\nIsSubscription: {0}\nPrice: {1}\nCurrency: {2}\nIsNewPayment: {3}\nReceipt: {4}",
                          BoolText(arguments.isSubscription), price, arguments.currency.value_or(""),
                          BoolText(arguments.userInitiated), arguments.receipt));
  engine::net::HttpForm form = PlayerForm();
  form.Add("isSubscription", Flag(arguments.isSubscription));
  form.Add("receipt", arguments.receipt);
  // A price or currency that was not given is left out of the form rather than sent as an empty
  // field.
  if (arguments.price) form.Add("price", price);
  if (arguments.currency) form.Add("currency", *arguments.currency);
  form.Add("userInitiated", Flag(arguments.userInitiated));
  auto request = Send("/payment", std::move(form), 0.0);
  Log().Debug("Sending PAYMENT request");
  engine::Wait answer = UntilDone(request);
  co_yield std::move(answer);

  // A rejected payment is not retried here; the false given to the callback leaves the next step
  // to the caller.
  if (request->StatusCode() != 200) {
    OutsideLog::Error(Log(), fmt::format("Payment REJECTED! responseCode: {0} errorCode: {1}", request->StatusCode(),
                                         request->Text()));
    if (arguments.callback) arguments.callback(false, JsonDictionary());
    co_return;
  }
  JsonDictionary result;
  // Status 200 is not approval in itself: the body must also pass GetServerResult before the
  // callback hears true.
  if (TavGmHelper::GetServerResult(request->Text(), result)) {
    if (arguments.callback) arguments.callback(true, result);
    Log().Info("Payment APPROVED!");
  } else if (arguments.callback) {
    arguments.callback(false, result);
  }
}

// ---- attribution ----

void TavGmReporting::UpdatePlayerAttribution() {
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(AttributionRoutine(weak_from_this()));
}

engine::Routine TavGmReporting::AttributionRoutine(std::weak_ptr<TavGmReporting> self) {
  TavGmConfig* config = TavGm::Config();
  if (!TavGm::IsInitialized() || config == nullptr) {
    Log().Error(NotInitialized, "UpdatePlayerAdjustAttributionRoutine");
    co_return;
  }
  const std::string conversionData = config->ConversionData();
  if (conversionData.empty()) {
    Log().Error("Conversion Data is EMPTY!");
    co_return;
  }
  // This also ends a retry when another run has got the data through in the meantime.
  if (config->IsAttributionUpdated()) {
    Log().Error("Player Attribution data is ALREADY updated!");
    co_return;
  }
  engine::net::HttpForm form = PlayerForm();
  form.Add("conversionData", conversionData);
  auto request = Send("/updatePlayerAppsFlyerAttributes", std::move(form), RequestTimeoutSeconds);
  Log().Debug("Sending UpdatePlayerAppsFlyerAttributes request");
  engine::Wait answer = UntilDone(request);
  co_yield std::move(answer);
  // Time passes during the wait: the reporter may be gone and the config replaced, so the pointer
  // taken at the start is not used again.
  if (self.expired() || (config = TavGm::Config()) == nullptr) co_return;

  bool accepted = false;
  if (request->StatusCode() == 200) {
    JsonDictionary& parameters = StoredAttributionParameters();
    // Parses straight into the process-wide store, so AttributionParameters shows this answer too.
    // A status other than 200 leaves the store untouched.
    accepted = TavGmHelper::GetServerResult(request->Text(), parameters);
  }
  if (!accepted) {
    OutsideLog::RequestFailed(Log(), "UpdatePlayerAppsFlyerAttribution FAILED!", *request);
    // The retry runs the whole routine again, with its checks, and there is no limit on the number
    // of attempts.
    AfterRetryInterval([self] {
      if (auto again = self.lock()) again->UpdatePlayerAttribution();
    });
    co_return;
  }
  config->SetIsAttributionUpdated(true);
  const JsonDictionary& answerValues = StoredAttributionParameters();
  // Each value is applied on its own. An answer with only refSource changes that one and leaves
  // the other three as they were.
  if (auto value = AttributionText(answerValues, "refSource")) config->SetRefSource(*value);
  if (auto value = AttributionText(answerValues, "refCampaign")) config->SetRefCampaign(*value);
  if (auto value = AttributionText(answerValues, "refAdGroup")) config->SetRefAdGroup(*value);
  if (auto value = AttributionText(answerValues, "refCreative")) config->SetRefCreative(*value);
  Log().Debug(fmt::format(
      "Player Attribution data is updated successfully:\nRefSource:{0}\nRefCampaign:{1}\nRefAdGroup:{2}\nRefCreative:{3}",
      config->RefSource(), config->RefCampaign(), config->RefAdGroup(), config->RefCreative()));
}

// ---- push token ----

void TavGmReporting::UpdatePushToken(std::string pushToken, std::string oneSignalId) {
  Log().Debug(fmt::format("Token: {0}, OneSignalId: {1}", pushToken, oneSignalId), "UpdatePushToken");
  std::weak_ptr<TavGmReporting> weak = weak_from_this();
  // Waits for initialization, because the routine needs the player id and gives up without it.
  TavGm::DoAfterInitialized([weak, pushToken = std::move(pushToken), oneSignalId = std::move(oneSignalId)] {
    if (weak.expired()) return;
    TarvoCoroutine::EnumeratorExtensions::StartCoroutine(PushTokenRoutine(weak, pushToken, oneSignalId));
  });
}

engine::Routine TavGmReporting::PushTokenRoutine(std::weak_ptr<TavGmReporting> self, std::string pushToken,
                                                 std::string oneSignalId) {
  if (pushToken.empty()) {
    Log().Error("Push token can NOT be empty");
    co_return;
  }
  TavGmConfig* config = TavGm::Config();
  // Checked ahead of initialization, so config may still be null here.
  if (config != nullptr && config->IsPushTokenSent()) {
    Log().Error("PushToken is ALREADY updated!", "UpdatePushTokenRoutine");
    co_return;
  }
  if (!TavGm::IsInitialized() || config == nullptr) {
    Log().Error(NotInitialized, "UpdatePushTokenRoutine");
    co_return;
  }
  engine::net::HttpForm form = PlayerForm();
  form.Add("pushToken", pushToken);
  auto request = Send("/updatePlayerPushAttributes", std::move(form), RequestTimeoutSeconds);
  Log().Debug(fmt::format("Token: {0}", pushToken), "UpdatePushTokenRoutine");
  engine::Wait answer = UntilDone(request);
  co_yield std::move(answer);
  if (self.expired() || (config = TavGm::Config()) == nullptr) co_return;

  JsonDictionary result;
  // The body is read only when the status is 200; a 200 whose body is refused is retried like any
  // other failure.
  if (request->StatusCode() != 200 || !TavGmHelper::GetServerResult(request->Text(), result)) {
    OutsideLog::RequestFailed(Log(), "Push Attributes Update FAILED!", *request);
    // Retries through UpdatePushToken, which waits for initialization again; the routine then
    // checks the sent flag anew.
    AfterRetryInterval([self, pushToken, oneSignalId] {
      if (auto again = self.lock()) again->UpdatePushToken(pushToken, oneSignalId);
    });
    co_return;
  }
  Log().Debug("Push Token is updated successfully");
  config->SetIsPushTokenSent(true);
}

// ---- A/B attributes ----

void TavGmReporting::UpdateAbTestAttributes(int abTestId, int abTestGroup, AbTestCallback callback) {
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(AbTestRoutine(abTestId, abTestGroup, std::move(callback)));
}

// Makes a single attempt without a retry. It uses no reporter state after the wait, so it takes no
// weak pointer.
engine::Routine TavGmReporting::AbTestRoutine(int abTestId, int abTestGroup, AbTestCallback callback) {
  if (!TavGm::IsInitialized()) {
    Log().Error(NotInitialized, "UpdateAbTestAttributesCoroutine");
    co_return;
  }
  engine::net::HttpForm form = PlayerForm();
  form.Add("abTestId", std::to_string(abTestId));
  form.Add("abTestGroup", std::to_string(abTestGroup));
  auto request = Send("/updatePlayerAbTestAttributes", std::move(form), RequestTimeoutSeconds);
  Log().Debug("Sending updatePlayerAbTestAttributes request");
  engine::Wait answer = UntilDone(request);
  co_yield std::move(answer);
  // Success is judged by the status alone; the body is not parsed.
  const bool ok = request->StatusCode() == 200;
  if (ok) Log().Debug("AB Test Attributes is updated successfully");
  else Log().Error("AB Test update FAILED!");
  if (callback) callback(ok);
}

// ---- advertising id ----

void TavGmReporting::OnAdvertisingIdReceived() {
  std::weak_ptr<TavGmReporting> weak = weak_from_this();
  // The session check waits for initialization. In later sessions this event sends nothing, while
  // a new tracking permission still does.
  TavGmControllerBase::DoAfterInitialized([weak] {
    auto self = weak.lock();
    if (!self) return;
    const TavGmConfig* config = TavGm::Config();
    if (config != nullptr && config->IsFirstSession()) self->UpdateAdvertisingId(false);
    else Log().Debug("Not First Session, Skip Advertiser Id Update");
  });
}

void TavGmReporting::OnAuthorizationStatusChanged(IDFAAuthorizationStatus status) {
  // The first change ends the subscription whatever the status is, so later changes do not reach
  // this object.
  if (_authorizationSubscription) {
    TavGmIDFAController::AuthorizationStatusChanged().Unsubscribe(*_authorizationSubscription);
    _authorizationSubscription.reset();
  }
  // The user has just allowed tracking: the id may differ from the one sent before.
  if (status == IDFAAuthorizationStatus::Authorized) UpdateAdvertisingId(true);
}

// skipSentCheck is false for an id received in the first session and true after tracking is
// allowed, when an id must go out even if one is already marked as sent.
void TavGmReporting::UpdateAdvertisingId(bool skipSentCheck) {
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(AdvertisingIdRoutine(weak_from_this(), skipSentCheck));
}

engine::Routine TavGmReporting::AdvertisingIdRoutine(std::weak_ptr<TavGmReporting> self, bool skipSentCheck) {
  TavGmConfig* config = TavGm::Config();
  const std::string advertisingId = config != nullptr ? config->AdvertisingId() : std::string();
  // A null config gives an empty id and ends here, which is why config is used below without
  // another null check. A refused or empty id is not treated as an error, so nothing is logged.
  if (advertisingId.empty() || advertisingId == TavGmConfig::TrackingRefusedId) co_return;
  if (!TavGm::IsInitialized()) {
    Log().Error(NotInitialized, "ReportAdvertisingIdCoroutine");
    // Queues a new run for after initialization instead of giving up, and carries skipSentCheck
    // along.
    TavGm::DoAfterInitialized([self, skipSentCheck] {
      if (auto again = self.lock()) again->UpdateAdvertisingId(skipSentCheck);
    });
    co_return;
  }
  if (!skipSentCheck && config->IsAdvertisingIdUpdated()) {
    Log().Info("Advertising Id is ALREADY Sent!");
    co_return;
  }
  engine::net::HttpForm form = PlayerForm();
  form.Add("advertiserId", advertisingId);
  auto request = Send("/updatePlayerAdvertiserId", std::move(form), RequestTimeoutSeconds);
  Log().Debug("Sending updatePlayerAdvertiserId request");
  engine::Wait answer = UntilDone(request);
  co_yield std::move(answer);
  if (self.expired() || (config = TavGm::Config()) == nullptr) co_return;
  if (request->StatusCode() != 200) {
    Log().Error("Player Advertising Id could NOT be updated! Retrying...");
    // Keeps skipSentCheck; otherwise a retry after the permission would stop at the flag left by
    // an earlier id. The new run reads the id from config again.
    AfterRetryInterval([self, skipSentCheck] {
      if (auto again = self.lock()) again->UpdateAdvertisingId(skipSentCheck);
    });
    co_return;
  }
  Log().Debug("Player Advertising Id is updated successfully");
  config->SetIsAdvertisingIdUpdated(true);
}

}  // namespace TarvoGM
