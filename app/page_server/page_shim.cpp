/*
 * Builds the page served in bridge mode. A JavaScript shim, filled with the token and the
 * operation names as JSON, is inserted as an inline script before the page's first script element.
 * The shim posts App calls to /call/<name> with the token header, opens a single EventSource on
 * /events when the first listener is added, dispatches each message by its event name, and sends
 * window actions to /window/.
 */
#include "app/page_server/page_shim.h"

#include "base/json.h"

namespace vh::page_server {
namespace {

constexpr std::string_view kShim = R"JS((() => {
  'use strict';
  const token = __TOKEN__;
  const headers = { 'Content-Type': 'application/json', 'X-Vornhall-Token': token };
  const call = async (operation, args) => {
    const response = await fetch('/call/' + encodeURIComponent(operation),
      { method: 'POST', headers, body: JSON.stringify(args) });
    const body = await response.json().catch(() => ({ error: 'HTTP ' + response.status }));
    if (!response.ok || 'error' in body) throw new Error(body.error ?? 'HTTP ' + response.status);
    return body.result;
  };
  const App = {};
  for (const operation of __OPERATIONS__) App[operation] = (...args) => call(operation, args);
  const listeners = new Map();
  let source = null;
  const connect = () => {
    if (source) return;
    source = new EventSource('/events?token=' + encodeURIComponent(token));
    source.onmessage = (message) => {
      const { event, data } = JSON.parse(message.data);
      for (const callback of listeners.get(event) || []) callback(data);
    };
  };
  const events = {
    on(name, callback) {
      if (!listeners.has(name)) listeners.set(name, []);
      listeners.get(name).push(callback);
      connect();
    },
  };
  const windowAction = (action) => { fetch('/window/' + action, { method: 'POST', headers }).catch(() => {}); };
  window.vornhall = Object.freeze({
    App: Object.freeze(App),
    events: Object.freeze(events),
    minimise: () => windowAction('minimise'),
    quit: () => windowAction('quit'),
    startDrag: () => {},
  });
})();)JS";

// Replaces only the first occurrence of the marker.
void replace(std::string& text, std::string_view marker, const std::string& with) {
  text.replace(text.find(marker), marker.size(), with);
}

}  // namespace

std::string pageWithShim(std::string_view indexHtml, const std::vector<std::string>& operations,
                         const std::string& token) {
  json::Value names = json::Value::array();
  for (const auto& op : operations) names.push_back(op);
  std::string shim(kShim);
  // json::write escapes "<", so nothing inserted here can close the script element.
  replace(shim, "__TOKEN__", json::write(json::Value(token), false));
  // The names become a JSON array literal, which the shim iterates to build App.
  replace(shim, "__OPERATIONS__", json::write(names, false));
  std::string page(indexHtml);
  std::string element = "<script>" + shim + "</script>\n    ";
  // Goes before the first <script so window.vornhall exists when the page's module runs; without
  // one it goes before </head>, and failing both at the very start.
  auto at = page.find("<script");
  if (at == std::string::npos) at = page.find("</head>");
  page.insert(at == std::string::npos ? 0 : at, element);
  return page;
}

}  // namespace vh::page_server
