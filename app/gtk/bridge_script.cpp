/*
 * Builds the page-side bridge script and the expression that delivers events to it. The script
 * does nothing if window.vornhall already exists or the message handler is missing. Otherwise
 * every App method posts {call, args} and parses the reply. Events dispatched through
 * __vornhallEmit reach each registered listener, and a throwing listener's error is rethrown later
 * so the others still run.
 */
#include "app/gtk/bridge_script.h"

#include "base/json.h"

namespace vh::gtk {
namespace {

// Calls post a JSON text and get the result back as JSON text; a refusal arrives as the error
// text, which becomes the message of the Error the promise rejects with.
constexpr const char* kScript = R"JS((() => {
  'use strict';
  if (window.vornhall) return;
  const handler = window.webkit && window.webkit.messageHandlers &&
    window.webkit.messageHandlers.vornhall;
  if (!handler) return;
  const post = (message) => handler.postMessage(JSON.stringify(message));
  const asError = (reason) => reason instanceof Error ? reason
    : new Error(typeof reason === 'string' ? reason : String(reason && reason.message || reason));
  const call = (operation, args) => post({ call: operation, args })
    .then((text) => JSON.parse(text), (reason) => { throw asError(reason); });
  const App = {};
  for (const operation of __OPERATIONS__) App[operation] = (...args) => call(operation, args);
  const listeners = new Map();
  const events = {
    on(name, callback) {
      if (!listeners.has(name)) listeners.set(name, []);
      listeners.get(name).push(callback);
    },
  };
  Object.defineProperty(window, '__vornhallEmit', {
    value(name, data) {
      for (const callback of listeners.get(name) || []) {
        try { callback(data); } catch (error) { setTimeout(() => { throw error; }); }
      }
    },
  });
  const windowAction = (action) => { post({ window: action }).catch(() => {}); };
  window.vornhall = Object.freeze({
    App: Object.freeze(App),
    events: Object.freeze(events),
    minimise: () => windowAction('minimise'),
    quit: () => windowAction('quit'),
    startDrag: () => windowAction('startDrag'),
  });
})();
)JS";

}  // namespace

std::string bridgeScript(const std::vector<std::string>& operations) {
  json::Value names = json::Value::array();
  for (const auto& op : operations) names.push_back(op);
  std::string script = kScript;
  const std::string marker = "__OPERATIONS__";
  // The marker is replaced by a compact JSON array, so ["GetMonitors","OpenURL"] gives
  // App.GetMonitors and App.OpenURL.
  script.replace(script.find(marker), marker.size(), json::write(names, false));
  return script;
}

std::string eventDispatchScript(const std::string& nameJson, const std::string& dataJson) {
  // The guard makes the call do nothing on a page where the bridge was not installed; both texts
  // are spliced in as JavaScript literals.
  return "window.__vornhallEmit && window.__vornhallEmit(" + nameJson + ", " + dataJson + ");";
}

}  // namespace vh::gtk
