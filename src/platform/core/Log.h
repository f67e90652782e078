#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ghast {

enum class LogLevel { Message, Warning, Error };

// One line of the engine log. `engine` marks faults of the host itself (bad content, a failed
// load); game code logs with engine = false. A headless run exits non-zero after an engine error.
struct LogEntry {
  LogLevel level = LogLevel::Message;
  bool engine = false;
  std::string text;
};

// Receives every entry as it is logged, on the main thread.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// The one log of the process: game code reports through Message/Warning/Error and never throws.
class Log {
 public:
  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void EngineWarning(std::string_view text);
  static void EngineError(std::string_view text);
  static void Write(LogLevel level, bool engine, std::string_view text);

  // Whether entries are printed (messages to stdout, warnings and errors to stderr).
  static void SetEcho(bool echo);
  static bool echo();

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  // Engine errors since the start of the process (or the last reset).
  static std::size_t engineErrorCount();
  static void ResetEngineErrorCount();
};

// Collects every entry logged while it lives; tests read what the game said.
class LogCapture final : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override;
  const std::vector<LogEntry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  bool Contains(LogLevel level, std::string_view text) const;
  bool ContainsText(std::string_view fragment) const;
  std::size_t Count(LogLevel level) const;
  std::size_t CountText(std::string_view text) const;
  // The texts of all entries of a level, in order.
  std::vector<std::string> Texts(LogLevel level) const;

 private:
  std::vector<LogEntry> entries_;
};

}  // namespace ghast
