#pragma once
// The development backend's web console at "/console": who played, what their games reported,
// the settings handed out (editable), faults, and charts. One page (no build step) over a JSON API:
//
//   GET  /console/api/overview        {gameId, secretKey (masked), database, endpoints, ...}
//   GET  /console/api/players         newest first
//   GET  /console/api/players/ID      sessions, progress, payments, impressions, attributes, requests
//   GET  /console/api/settings        {remote: [{key, type, value}], game: [...], minClientVersion}
//   POST /console/api/settings        {"section": "remote"|"game", "key", "type", "value": text}
//   POST /console/api/faults          {"op", "endpoint", "count", "ms", "value"}: as POST /_control
//   GET  /console/api/charts          requests over time, session lengths, levels reached, FPS
// Answers are JSON; a refused request gets {"ok": false, "error": text} with a 4xx status.
// Saved edits are kept in the database and applied again when the server restarts on it.
//
// Only pages of this server may use it: every request must name a loopback host (unless the
// server was bound elsewhere on purpose), and a changing request must be JSON from no other
// origin. A web page elsewhere can then neither read it through a rebound host name nor send it
// a form from the player's browser.
#include <string>

#include "tools/gm-dev-server/DevRequest.h"
#include "tools/gm-dev-server/DevRouter.h"
#include "tools/gm-dev-server/GmDevConfig.h"
#include "tools/gm-dev-server/HttpReply.h"
#include "tools/gm-dev-server/LiveSettings.h"
#include "tools/gm-dev-server/console/ConsoleDb.h"
#include "tools/gm-dev-server/console/ConsoleQueries.h"
#include "tools/gm-dev-server/console/RequestLog.h"
#include "tools/gm-dev-server/console/SavedSettingEdits.h"
#include "tools/gm-dev-server/console/StaticFiles.h"

namespace gmdev {

struct DevConsoleSetup {
  GmStore& store;
  LiveSettings& settings;
  DevRouter& router;
  const GmDevConfig& config;
  std::string databasePath;  // as given to the store
  std::string bind;          // the address the server listens on
  std::string webDir;        // empty: the default (see StaticFiles)
};

class DevConsole {
 public:
  explicit DevConsole(const DevConsoleSetup& setup);

  // Creates the console's tables and its reading connection, and applies the setting edits an
  // earlier run kept. Returns an error text, empty on success.
  std::string Open();
  // Every request of the server: console paths here, the rest through the router, with what
  // games asked logged for the console.
  HttpReply Answer(const DevRequest& request);

  // "dev…" and the length: enough to tell keys apart, not enough to use one.
  static std::string MaskSecret(const std::string& secret);

 private:
  static bool Handles(const std::string& path);
  HttpReply Route(const DevRequest& request);
  std::string RefusalOf(const DevRequest& request) const;
  HttpReply Api(const DevRequest& request, const std::string& route);
  HttpReply Overview() const;
  HttpReply Settings() const;
  HttpReply EditSetting(const std::string& body);
  HttpReply ApplyFault(const std::string& body);

  DevConsoleSetup _setup;
  ConsoleDb _db;
  RequestLog _requests;
  SavedSettingEdits _edits;
  ConsoleQueries _queries;
  StaticFiles _files;
};

}  // namespace gmdev
