// Runs LLVMFuzzerTestOneInput without libFuzzer (the machine has g++ only): mutates the seed
// files with the world's generator for a number of iterations or seconds, whichever ends first.
//   fuzz_scene_reader [--iterations N] [--seconds S] [--seed N] seed-file-or-folder...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Random.h"

// Defined by the fuzz target this driver is linked with. The C linkage and the signature must
// match that definition.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Pieces of the scene format, so that mutations often stay close to valid files, and of JSON
// text at its edges (escapes, UTF-8 good and bad, a byte order mark, numbers out of range).
const char* const kTokens[] = {"{",
                               "}",
                               "[",
                               "]",
                               ",",
                               ":",
                               "null",
                               "true",
                               "-1",
                               "0",
                               "1e308",
                               "2147483648",
                               "\"id\"",
                               "\"parent\"",
                               "\"objects\"",
                               "\"components\"",
                               "\"type\"",
                               "\"fields\"",
                               "\"Gadget\"",
                               "\"Transform\"",
                               "\"transform\"",
                               "\"position\"",
                               "\"live\"",
                               "\"../x\"",
                               "\"/etc\"",
                               "\"\\u0000\"",
                               "\"\\ud83d\\ude00\"",
                               "\"\\ud800\"",
                               "\"\\n\\t\\/\"",
                               "\"\xc3\xa9\"",
                               "\"\xed\xa0\x80\"",
                               "\xef\xbb\xbf",
                               "-0",
                               "0.5e-3",
                               "1e-400",
                               "-9223372036854775809",
                               "18446744073709551616",
                               "{\"id\": 1}",
                               "{\"id\": 2, \"parent\": 1}",
                               "\"layer\"",
                               "\"active\""};

// Takes the text by value, so the seed it came from stays unchanged for later rounds. The code
// counts on Range leaving out its upper bound, as the indexing of kTokens shows, so one to four
// edits are made, each on the result of the one before.
std::string Mutate(std::string s, ghast::Random& random) {
  const int steps = random.Range(1, 5);
  for (int i = 0; i < steps; ++i) {
    // An empty text gets position 0, where an insertion is still valid. Otherwise the position is
    // that of an existing byte, so nothing is ever appended after the last one.
    const int at = s.empty() ? 0 : random.Range(0, static_cast<int>(s.size()));
    // Draws 0 to 4; both 3 and 4 reach the default, so a token is inserted in two of five steps.
    switch (random.Range(0, 5)) {
      case 0:  // flip a byte
        // Any byte value may come out, including NUL and bytes that break UTF-8.
        if (!s.empty()) s[static_cast<std::size_t>(at)] = static_cast<char>(random.Range(0, 256));
        break;
      case 1:  // drop a run
        // erase stops at the end of the text, so a run of up to 15 bytes may reach past it.
        if (!s.empty())
          s.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(random.Range(1, 16)));
        break;
      case 2:  // repeat a run
        // substr makes a copy first, so the text can be inserted into itself. With "abcd",
        // position 1 and length 2 the result is "abcbcd".
        if (!s.empty())
          s.insert(static_cast<std::size_t>(at),
                   s.substr(static_cast<std::size_t>(at),
                            static_cast<std::size_t>(random.Range(1, 64))));
        break;
      default: {  // insert a token of the format
        // Taken from the array itself, so new tokens need no other change.
        const int n = static_cast<int>(sizeof(kTokens) / sizeof(kTokens[0]));
        // The token is inserted as a C string, so an entry of kTokens cannot contain a raw NUL
        // byte.
        s.insert(static_cast<std::size_t>(at), kTokens[random.Range(0, n)]);
      }
    }
  }
  return s;
}

// Inside a folder only .json files are taken, at any depth; a file named directly is taken
// whatever its extension.
void AddSeeds(const std::filesystem::path& p, std::vector<std::string>& seeds) {
  std::error_code ec;
  // With the error code a path that cannot be examined counts as no directory instead of throwing.
  if (std::filesystem::is_directory(p, ec)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(p, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        AddSeeds(entry.path(), seeds);
    return;
  }
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Seeds keep the order in which they are found. The order within a folder is up to the file
  // system, so the same --seed repeats a run only while that order stays the same.
  seeds.push_back(text.str());
}

}  // namespace

int main(int argc, char** argv) {
  long iterations = 10000;
  double seconds = 10.0;
  std::uint64_t seed = 1;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The ++i steps over the value, so that the loop does not take it for a seed path.
    if (arg == "--iterations" && i + 1 < argc)
      iterations = std::stol(argv[++i]);
    else if (arg == "--seconds" && i + 1 < argc)
      seconds = std::stod(argv[++i]);
    else if (arg == "--seed" && i + 1 < argc)
      seed = std::stoull(argv[++i]);
    else
      AddSeeds(arg, seeds);
  }
  // At least one seed is needed, since the loop below picks an index from 0 up to the number of
  // seeds.
  if (seeds.empty()) seeds.push_back(R"({"objects": [{"id": 1}]})");
  ghast::Random random(seed);
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  for (; done < iterations; ++done) {
    // Looked at between inputs only: an input that has begun runs to its end, even past the limit.
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
      break;
    // Drawn in every round, also while the seeds run as they are, so the generator moves on in
    // those rounds too.
    const std::string& base =
        seeds[static_cast<std::size_t>(random.Range(0, static_cast<int>(seeds.size())))];
    // The seeds go in unchanged first: with three seeds, rounds 0 to 2 run them as they are and
    // mutation starts at round 3.
    const std::string input = done < static_cast<long>(seeds.size())
                                  ? seeds[static_cast<std::size_t>(done)]
                                  : Mutate(base, random);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
  // Reached only when no input ended the process; the count is below --iterations when time ran
  // out first.
  std::printf("fuzz_scene_reader: %ld inputs from %zu seeds, no crash\n", done, seeds.size());
  return 0;
}
