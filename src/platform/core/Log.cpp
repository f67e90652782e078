/*
 * Routes each log call through Log::Write, which counts engine errors, prints the line if echo is
 * on, then passes it to the registered sinks. The echo flag, the count and the sink list sit in
 * one function-local state. LogCapture is a sink that registers itself for its own lifetime and
 * answers questions about the entries it stored.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace ghast {
namespace {

struct LogState {
  bool echo = true;
  std::size_t engineErrors = 0;
  std::vector<LogSink*> sinks;
};

// Built on first use, so code running during static initialisation can already log.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Message(std::string_view text) { Write(LogLevel::Message, false, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, false, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, false, text); }
void Log::EngineWarning(std::string_view text) { Write(LogLevel::Warning, true, text); }
void Log::EngineError(std::string_view text) { Write(LogLevel::Error, true, text); }

void Log::Write(LogLevel level, bool engine, std::string_view text) {
  LogState& state = State();
  // Counted before the echo test, so a silenced log still counts; engine warnings do not.
  if (engine && level == LogLevel::Error) ++state.engineErrors;
  if (state.echo) {
    std::FILE* out = level == LogLevel::Message ? stdout : stderr;
    const char* prefix = level == LogLevel::Message   ? ""
                         : level == LogLevel::Warning ? "warning: "
                                                      : "error: ";
    // A string_view need not end in a null, so the precision passes its length.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    std::fflush(out);
  }
  // Without sinks the text is not copied into an entry.
  if (state.sinks.empty()) return;
  LogEntry entry{level, engine, std::string(text)};
  // A sink may remove itself while it writes; walk a copy.
  std::vector<LogSink*> sinks = state.sinks;
  for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::SetEcho(bool echo) { State().echo = echo; }
bool Log::echo() { return State().echo; }

// Keeps the bare pointer: the sink must be removed before it dies, and one added twice gets each
// entry twice.
void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Log::RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  // Drops every occurrence; an unknown sink changes nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

std::size_t Log::engineErrorCount() { return State().engineErrors; }
void Log::ResetEngineErrorCount() { State().engineErrors = 0; }

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(const LogEntry& entry) { entries_.push_back(entry); }

// Needs the whole text to match, unlike ContainsText, which finds a fragment at any level.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::ContainsText(std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(fragment) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogLevel level) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

std::size_t LogCapture::CountText(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const LogEntry& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

}  // namespace ghast
