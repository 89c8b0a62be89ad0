/*
 * Follows timed steps from their start to their upload. Running steps sit in _nonFinalized by
 * name; a stopped one moves to _finalized, is stored, and goes out with the whole batch. Steps
 * that finish during a send wait in _waiting and are merged after the answer. The finished batch
 * is dropped only when the server gives a readable answer other than -1 or tracking is off, so a
 * failed send is repeated. Deferred work checks a lifetime token first.
 */
#include "backend/progress/TavGmPlayerProgress.h"

#include <fmt/format.h>

#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/OutsideLog.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmHelper.h"
#include "backend/core/WeakSubscription.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/routines/CoroutineController.h"

namespace TarvoGM {
namespace {

using TarvoCoroutine::CoroutineController;

constexpr const char* GameStartStep = "GameStart";
constexpr double SendTimeoutInSeconds = 30.0;

// Writes two parallel arrays in which keys[i] belongs to values[i]; LoadDictionary relies on their
// equal length to pair them again.
nlohmann::ordered_json DictionaryToJson(const TavGmPlayerProgress::ProgressDictionary& dictionary) {
  nlohmann::ordered_json keys = nlohmann::ordered_json::array();
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  for (const auto& [key, progress] : dictionary) {
    keys.push_back(key);
    values.push_back(progress.ToJson());
  }
  return nlohmann::ordered_json{{"keys", std::move(keys)}, {"values", std::move(values)}};
}

// The text between the brackets of {"ProgressList":[...]} with the field name removed: the bare
// array of step objects the endpoint takes.
std::string BareProgressArray(std::string json) {
  const std::string field = "\"ProgressList\":";
  // Erasing shifts the rest to the left, so the search goes on from the same position.
  // {"ProgressList":[{...}]} first becomes {[{...}]}, and cutting the outer braces leaves [{...}].
  for (auto at = json.find(field); at != std::string::npos; at = json.find(field, at)) json.erase(at, field.size());
  // Keeps size() - 2 below from wrapping around on a shorter text.
  if (json.size() < 2) return std::string();
  return json.substr(1, json.size() - 2);
}

}  // namespace

nlohmann::ordered_json TavGmPlayerProgress::PlayerProgressCollection::ToJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const PlayerProgress& progress : ProgressList) list.push_back(progress.ToJson());
  return nlohmann::ordered_json{{"ProgressList", std::move(list)}};
}

TavGmPlayerProgress::TavGmPlayerProgress(bool persistentProgressEnabled)
    : _log("TavGm", TarvoLog::DebugLevels::Debug), _persistent(persistentProgressEnabled) {
  engine::AliveToken alive = _lifetime.Token();
  TavGm::DoAfterInitialized([this, alive](const JsonDictionary&, TavGmGameSettings& settings) {
    // Whether tracking is on is known only after initialization, which is why SendProgressRoutine
    // tests for initialization before it reads this flag.
    if (alive.IsAlive()) _trackingActive = settings.TrackProgress();
  });
  // No shared_ptr owns the object yet while its constructor runs, so the handlers are bound to a
  // lifetime token instead of a weak reference.
  SubscribeWhileAlive(TavGmControllerBase::PauseStateChanged(), _lifetime.Token(),
                      [this](bool paused) { OnPauseStateChanged(paused); });
  SubscribeWhileAlive(TavGmControllerBase::FocusStateChanged(), _lifetime.Token(),
                      [this](bool focused) { OnFocusStateChanged(focused); });

  // The start-up step is timed until a level has been started for the first time, which sets this
  // preference to 1. The answer is kept because the restore below needs it again.
  const bool gameStartPending = engine::Settings().GetInt(ProgressGameStartKey, 0) != 1;
  if (gameStartPending) StartProgress(std::string(GameStartStep));
  // Finished steps left over from an earlier run are sent right away. If the backend is not
  // initialized yet, the routine arranges a later send itself.
  if (engine::Settings().HasKey(PlayerProgressKey) && LoadDictionary(PlayerProgressKey, _finalized)) SendProgress();
  if (_persistent && engine::Settings().HasKey(NonFinalizedPlayerProgressKey)) {
    ProgressDictionary loaded;
    if (LoadDictionary(NonFinalizedPlayerProgressKey, loaded)) {
      // Replaces the whole dictionary, including the start-up step begun a few lines above.
      _nonFinalized = std::move(loaded);
      // The stored steps were saved with their stopwatches stopped; the start-up step of this run
      // must keep timing, or the wait for the first level would go uncounted (or the step be lost).
      if (gameStartPending) {
        // If the stored set has no start-up step, a new one starts timing now; otherwise the
        // stored one resumes and keeps the seconds it had already saved.
        auto [it, added] = _nonFinalized.try_emplace(GameStartStep, PlayerProgress(GameStartStep));
        if (!added) it->second.Resume();
      }
    }
  }
}

// The handlers go quietly with _lifetime: this service sits in static state, and the controller's
// events may already be gone when it is destroyed at the end of the process.
TavGmPlayerProgress::~TavGmPlayerProgress() = default;

void TavGmPlayerProgress::InstallFactory() {
  TavGm::SetPlayerProgressFactory([](bool persistent) { return std::make_shared<TavGmPlayerProgress>(persistent); });
}

int TavGmPlayerProgress::StoredLevel() { return engine::Settings().GetInt(ProgressLevelKey, 1); }

std::string TavGmPlayerProgress::StepNameOf(int level) { return fmt::format("L{:03d}", level); }

bool TavGmPlayerProgress::CheckLevel(int level) const {
  if (level > 0) return true;
  _log.Error("Level can NOT be lower than 1!");
  return false;
}

// ---- level forms ----

void TavGmPlayerProgress::StartProgress() { StartProgress(StoredLevel()); }

void TavGmPlayerProgress::StartProgress(int level) {
  if (!CheckLevel(level)) return;
  engine::SettingsStore& store = engine::Settings();
  // The first level to start ends the start-up step as succeeded. The preference is saved first,
  // so this happens once and not at every level.
  if (store.GetInt(ProgressGameStartKey, 0) != 1) {
    store.SetInt(ProgressGameStartKey, 1);
    store.Save();
    StopProgress(std::string(GameStartStep), 1);
  }
  StartProgress(StepNameOf(level));
}

void TavGmPlayerProgress::PauseProgress() { PauseProgress(StoredLevel()); }

void TavGmPlayerProgress::PauseProgress(int level) {
  if (CheckLevel(level)) PauseProgress(StepNameOf(level));
}

void TavGmPlayerProgress::ResumeProgress() { ResumeProgress(StoredLevel()); }

void TavGmPlayerProgress::ResumeProgress(int level) {
  if (CheckLevel(level)) ResumeProgress(StepNameOf(level));
}

void TavGmPlayerProgress::StopProgress(int status) { StopProgress(StoredLevel(), status); }

void TavGmPlayerProgress::StopProgress(int level, int status) {
  // Only the level forms check the status; the form that takes a name accepts any number.
  if (status < 0 || status > 2) {
    _log.Error(
        "Stop progress could not be initiated. Please send one of the following options as status parameter:\n"
        "- 0: Player failed the level.\n- 1: Player succeeded the level.\n"
        "- 2: Player failed the level, but still increase the player's level in GM.");
    return;
  }
  if (CheckLevel(level)) StopProgress(StepNameOf(level), status);
}

// ---- steps by name ----

void TavGmPlayerProgress::StartProgress(const std::string& name) {
  PlayerProgress progress(name);
  _log.Debug("Progress Started: " + name);
  // The new stopwatch is used only when the name is free. For a known name a persistent service
  // resumes the existing step with its saved time, while otherwise the existing step is left as it
  // is and an error is logged.
  auto it = _nonFinalized.find(name);
  if (it == _nonFinalized.end()) {
    _nonFinalized.emplace(name, std::move(progress));
  } else if (_persistent) {
    it->second.Resume();
  } else {
    _log.Error("Same progress with key: " + name + "is ALREADY being tracked!");
  }
}

PlayerProgress* TavGmPlayerProgress::GetNonFinalizedProgress(const std::string& name) {
  auto it = _nonFinalized.find(name);
  // The pointer leads into _nonFinalized and is valid only while that entry exists, so callers
  // must not keep it across an erase.
  if (it != _nonFinalized.end()) return &it->second;
  _log.Error("Player progress with key " + name + " does NOT exist!", "GetNonFinalizedProgress");
  return nullptr;
}

void TavGmPlayerProgress::PauseProgress(const std::string& name) {
  if (PlayerProgress* progress = GetNonFinalizedProgress(name)) progress->Pause();
  else _log.Error("Player progress with key " + name + " does NOT exist!", "PauseProgress");
}

void TavGmPlayerProgress::ResumeProgress(const std::string& name) {
  if (PlayerProgress* progress = GetNonFinalizedProgress(name)) progress->Resume();
  else _log.Error("Player progress with key " + name + " does NOT exist!", "ResumeProgress");
}

void TavGmPlayerProgress::StopProgress(const std::string& name, int status) {
  PlayerProgress* progress = GetNonFinalizedProgress(name);
  if (progress == nullptr) {
    _log.Error("Player progress with key " + name + " does NOT exist!", "StopProgress");
    return;
  }
  _log.Debug(fmt::format("Progress Stopped.Name:{0} Status:{1}", name, status));
  // Status 2 is recorded as 0, a failure, but the original value is still needed below to decide
  // whether the level moves on.
  progress->Finalize(status == 1 ? 1 : 0);
  // The step must be moved out before the erase, which destroys the entry that progress points to.
  PlayerProgress finished = std::move(*progress);
  _nonFinalized.erase(name);
  // Stores the set without the finished step, so a restart does not pick it up as still running.
  if (_persistent) StoreNonFinalized();
  SendFinishedStep(std::move(finished));
  // "GameStart" has no capital L, so ending the start-up step leaves the level alone. For a level,
  // the stored number itself goes up by one, and the forms without a level argument mean the next
  // level from here on.
  if ((status == 1 || status == 2) && name.find('L') != std::string::npos) {
    engine::SettingsStore& store = engine::Settings();
    store.SetInt(ProgressLevelKey, StoredLevel() + 1);
    store.Save();
  }
}

// ---- sending ----

void TavGmPlayerProgress::SendFinishedStep(PlayerProgress step) {
  // The batch under way is already fixed as text, and an accepted answer clears _finalized. A step
  // merged now would be cleared with it although it was never sent.
  if (CoroutineController::IsCoroutineRunning(SendProgressRoutineKey)) {
    _waiting.push_back(std::move(step));
    return;
  }
  // Merged and stored before sending, so the step is still on the device if the process ends
  // during the request.
  MergeIntoFinalized(step);
  StoreFinalized();
  SendProgress();
}

void TavGmPlayerProgress::MergeIntoFinalized(const PlayerProgress& step) {
  // The key joins name and status, so two failures of L003 lasting 20 and 35 seconds become one
  // entry "L0030" with count 2 and duration 55, while a success is kept apart under "L0031".
  auto [it, added] = _finalized.try_emplace(step.Key(), step);
  if (added) return;
  it->second.stepCount += step.stepCount;
  it->second.stepDuration += step.stepDuration;
}

void TavGmPlayerProgress::SendProgress() {
  // Rebuilt from all of _finalized each time, so a later send also carries what an earlier one
  // failed to deliver.
  _collection.ProgressList.clear();
  for (const auto& [key, progress] : _finalized) _collection.ProgressList.push_back(progress);
  if (_collection.ProgressList.empty()) {
    _log.Error("PlayerProgressCollection is EMPTY", "SendProgress");
    return;
  }
  // The text is made here, so later changes to _finalized do not reach this request.
  // SendFinishedStep looks for the same routine key to learn whether a send is running.
  CoroutineController::StartCoroutine(SendProgressRoutine(_collection.ToJson().dump(), _lifetime.Token()),
                                      SendProgressRoutineKey, TarvoCoroutine::IfExists::Refuse);
}

engine::Routine TavGmPlayerProgress::SendProgressRoutine(std::string json, engine::AliveToken alive) {
  if (!alive.IsAlive()) co_return;
  if (!TavGm::IsInitialized()) {
    _log.Error("TavGm is NOT Initialized yet!");
    // One pending send covers every step finished before registration.
    if (!_sendAfterInitializedPending) {
      _sendAfterInitializedPending = true;
      // The later call builds a fresh batch, so steps finished in the meantime are included and
      // the text passed to this routine is not needed.
      TavGm::DoAfterInitialized([this, alive] {
        if (!alive.IsAlive()) return;
        // Cleared before sending, so that a later attempt can arrange another deferred send if it
        // has to.
        _sendAfterInitializedPending = false;
        SendProgress();
      });
    }
    StoreFinalized();
    co_return;
  }
  if (!_trackingActive) {
    _log.Error("Player Progress is disabled in GM. Please enable it.");
    // With tracking off nothing will be taken, so running, finished and waiting steps are all
    // dropped together with their stored copies.
    _waiting.clear();
    _finalized.clear();
    _nonFinalized.clear();
    DeleteStoredProgress();
    co_return;
  }

  engine::net::HttpForm form = TavGm::CreateRequest();
  form.Add("playerId", std::to_string(TavGm::PlayerId()));
  form.Add("progress", BareProgressArray(std::move(json)));
  // HttpRequest never sends chunked bodies nor the 100-continue handshake.
  auto request = engine::net::HttpRequest::Post(TavGm::TavGmTrackerUrl() + "/updatePlayerProgress", std::move(form));
  request->SetTimeoutSeconds(SendTimeoutInSeconds);
  _log.Debug("Sending UpdatePlayerProgress request");
  engine::net::HttpClient::Shared().Send(request);
  // Built as a named local: g++ 12 mis-destroys capturing temporaries inside co_yield.
  engine::Wait answer = engine::WaitUntil([request] { return request->IsDone(); });
  co_yield std::move(answer);
  // The object may have gone during the wait, and everything below uses its members.
  if (!alive.IsAlive()) co_return;

  JsonDictionary result;
  TavGmHelper::GetServerResult(request->Text(), result);
  // Reading the code as text treats the number -1 and the string "-1" alike. An answer without a
  // code does not count as -1.
  const auto code = result.is_object() && result.contains("ServerReturnCode")
                        ? TavGmJson::ValueText(result["ServerReturnCode"])
                        : std::string();
  const std::string rejected = fmt::format("UpdatePlayerProgress REJECTED! responseCode: {0} errorCode: {1}",
                                           request->StatusCode(), request->Text());
  bool retryScheduled = false;
  // Without a readable object, or with -1, the batch stays in memory and in the store for a retry.
  // Any other answer ends it, even with an HTTP status other than 200, which is logged; the same
  // batch is then not sent again.
  if (!result.is_object() || code == "-1") {
    OutsideLog::Error(_log, rejected);
    retryScheduled = true;
  } else {
    if (request->StatusCode() != 200) OutsideLog::Error(_log, rejected);
    _finalized.clear();
    DeleteStoredProgress();
  }
  // Merged only after the clearing above: following an accepted batch these steps form the next
  // one, and before a retry they join the batch that is kept.
  for (PlayerProgress& step : _waiting) {
    _log.Debug("Adding Waiting Progress: " + step.Key() + " to Finalized Dictionary");
    MergeIntoFinalized(step);
  }
  _waiting.clear();
  if (!_finalized.empty()) StoreFinalized();
  if (retryScheduled) {
    ScheduleRetry();
  } else if (!_finalized.empty()) {
    // This routine still holds its key until it returns, and a new send under that key would be
    // refused, so the next one starts a little later.
    CoroutineController::DoAfterFixedUpdate([this, alive] {
      if (alive.IsAlive()) SendProgress();
    });
  }
}

void TavGmPlayerProgress::ScheduleRetry() {
  engine::AliveToken alive = _lifetime.Token();
  // One timer serves all retries: Override replaces a pending one, which restarts the interval.
  // Unscaled time keeps it running when the game slows or stops its own clock.
  CoroutineController::DoAfterGivenTime(
      RetryIntervalInSeconds,
      [this, alive] {
        if (alive.IsAlive()) SendProgress();
      },
      std::string(RetrySendProgressRoutineKey), TarvoCoroutine::IfExists::Override, engine::TimeMode::Unscaled);
}

// ---- background ----

void TavGmPlayerProgress::OnPauseStateChanged(bool paused) {
  // Pause and focus changes may both arrive for one trip to the background. Pause and Resume do
  // nothing when the stopwatch is already in the wanted state, so the second event is harmless.
  if (paused) PauseAll();
  else ResumeAll();
}

void TavGmPlayerProgress::OnFocusStateChanged(bool focused) {
  if (focused) ResumeAll();
  else PauseAll();
}

void TavGmPlayerProgress::PauseAll() {
  if (_persistent) {
    // The process may be killed in the background: bank the time so far where a restart finds it.
    for (auto& [name, progress] : _nonFinalized)
      if (progress.IsRunning()) progress.SaveDuration();
    // Must follow the saving above, since the stored record holds only stepDuration: a stopwatch
    // at 12.4 seconds is written as 12 more seconds.
    StoreNonFinalized();
  }
  // For a persistent service the stopwatches have already been stopped and reset; otherwise this
  // keeps the elapsed time in memory until ResumeAll.
  for (auto& [name, progress] : _nonFinalized) progress.Pause();
}

void TavGmPlayerProgress::ResumeAll() {
  for (auto& [name, progress] : _nonFinalized) progress.Resume();
}

// ---- storage ----

void TavGmPlayerProgress::StoreFinalized() const {
  engine::SettingsStore& store = engine::Settings();
  store.SetString(PlayerProgressKey, DictionaryToJson(_finalized).dump());
  store.Save();
}

void TavGmPlayerProgress::StoreNonFinalized() const {
  engine::SettingsStore& store = engine::Settings();
  store.SetString(NonFinalizedPlayerProgressKey, DictionaryToJson(_nonFinalized).dump());
  store.Save();
}

void TavGmPlayerProgress::DeleteStoredProgress() const {
  engine::SettingsStore& store = engine::Settings();
  store.DeleteKey(PlayerProgressKey);
  // In persistent mode the stored running steps go as well; the next StopProgress or PauseAll
  // writes those still in memory again.
  if (_persistent) store.DeleteKey(NonFinalizedPlayerProgressKey);
  store.Save();
}

bool TavGmPlayerProgress::LoadDictionary(const char* key, ProgressDictionary& into) const {
  const std::string text = engine::Settings().GetString(key);
  // With exceptions turned off, unreadable text gives a discarded value that is not an object, so
  // both pointers below stay null and the load is refused.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  const nlohmann::json* keys = json.is_object() && json.contains("keys") ? &json["keys"] : nullptr;
  const nlohmann::json* values = json.is_object() && json.contains("values") ? &json["values"] : nullptr;
  if (keys == nullptr || values == nullptr || !keys->is_array() || !values->is_array() ||
      keys->size() != values->size()) {
    OutsideLog::EngineError(
        fmt::format("[TavGm] : Stored progress \"{0}\" can NOT be read and is ignored: {1}", key, text));
    return false;
  }
  // Filled separately and moved over at the end, so the caller's dictionary is untouched when the
  // load is refused.
  ProgressDictionary loaded;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    std::optional<PlayerProgress> progress = PlayerProgress::FromJson((*values)[i]);
    if (!(*keys)[i].is_string() || !progress) {
      _log.Error(fmt::format("Stored progress \"{0}\" holds an unreadable entry at {1}; it is skipped", key, i));
      // One bad entry costs only itself; the other pairs are still loaded.
      continue;
    }
    // If a key occurs twice, the later entry wins.
    loaded.insert_or_assign((*keys)[i].get<std::string>(), std::move(*progress));
  }
  into = std::move(loaded);
  return true;
}

}  // namespace TarvoGM
