/*
 * Verifies signatures made by the test key, then alters one part at a time and expects the
 * matching error. The files have four lines: an untrusted comment, the signature, the trusted
 * comment and the signature over that comment, so helpers replace a line by its index. A second
 * test covers the Base64 wrapping in which key and signature files are carried.
 */
#include "app/updater/minisign.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "minisign_fixture.hpp"

namespace korvi::app::updater {
namespace {

using testing::TestKey;

// Only a view: the string behind it must outlive the span.
std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Replaces line `index` (0-based) of a file.
std::string with_line(const std::string& file, std::size_t index, const std::string& line) {
  // Expects every line, the last one included, to end in a newline, as the fixture writes them. An
  // index past the last line throws from at().
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    lines.push_back(file.substr(start, end - start));
    start = end + 1;
  }
  lines.at(index) = line;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(Minisign, SignaturesAndTheirFaults) {
  const TestKey key;
  const TestKey other;
  const std::string data = "the new korvi executable";
  const std::string good = key.sign(data);

  struct Case {
    const char* name;
    std::string public_key;
    std::string signature;
    std::string data;
    const char* error;  // nullptr: must verify
  };
  // Carries the id of `key` with the public key of `other`, so the comparison of ids passes and
  // only the signature check can refuse it.
  TestKey same_id_other_key = other;
  same_id_other_key.id = key.id;
  std::string flipped_sig = good;
  {
    // Change one byte of the signature itself (inside its Base64 line).
    std::size_t pos = good.find('\n') + 20;
    // The position is character 19 of the second line, the last of the group that holds bytes 12
    // to 14. Bytes 0 to 9 are algorithm and key id, so byte 14 lies in the signature. Choosing
    // between 'A' and 'B' makes sure that the character really changes.
    flipped_sig[pos] = flipped_sig[pos] == 'A' ? 'B' : 'A';
  }
  const std::vector<Case> cases = {
      {"prehashed", key.public_key_file(), good, data, nullptr},
      {"legacy", key.public_key_file(), key.sign(data, "timestamp:2", "Ed"), data, nullptr},
      {"crlf lines", key.public_key_file(), with_line(good, 0, "untrusted comment: x\r"), data,
       nullptr},
      {"changed data", key.public_key_file(), good, data + "!", "does not match the download"},
      {"empty data", key.public_key_file(), good, "", "does not match the download"},
      {"wrong key id", other.public_key_file(), good, data, "signed with a different key"},
      {"same id, other key", same_id_other_key.public_key_file(), good, data,
       "does not match the download"},
      {"altered signature", key.public_key_file(), flipped_sig, data, "signature"},
      {"altered trusted comment", key.public_key_file(),
       with_line(good, 2, "trusted comment: timestamp:1 file:evil"), data,
       "trusted comment does not match"},
      {"trusted comment from another signature", key.public_key_file(),
       with_line(good, 3,
                 [&] {
                   // Takes the fourth line of another signature by the same key: the text after
                   // the third newline, less the final one. It is genuine, but made over other
                   // signature bytes, so it must not fit here.
                   std::string o = key.sign("other data");
                   std::size_t third = o.find('\n', o.find('\n', o.find('\n') + 1) + 1);
                   return o.substr(third + 1, o.size() - third - 2);
                 }()),
       data, "trusted comment does not match"},
      {"unknown algorithm", key.public_key_file(),
       with_line(good, 1,
                 [&] {
                   std::string line = good.substr(good.find('\n') + 1);
                   line = line.substr(0, line.find('\n'));
                   line[0] = 'W';  // the first byte becomes 'X'
                   // 'W' is 010110 and 'F' is 000101. The first byte is therefore 01011000, 'X',
                   // and the second begins with 0101 where 'D' has 0100, so neither known
                   // algorithm remains.
                   line[1] = 'F';
                   return line;
                 }()),
       data, "unknown algorithm"},
      {"missing lines", key.public_key_file(), good.substr(0, good.find("trusted comment: ")), data,
       "not a minisign signature"},
      {"not base64", key.public_key_file(), with_line(good, 1, "***"), data,
       "not a minisign signature"},
      {"empty key", "", good, data, "not a minisign public key"},
      {"short key", "untrusted comment: k\nRWQ=\n", good, data,
       "not a minisign Ed25519 public key"},
  };
  for (const Case& c : cases) {
    Status s = verify_minisign(c.public_key, c.signature, bytes(c.data));
    if (c.error == nullptr) {
      EXPECT_TRUE(s.ok()) << c.name << ": " << (s.ok() ? "" : s.error());
    } else {
      ASSERT_FALSE(s.ok()) << c.name;
      // Looks for a part of the message only, so its other wording may change.
      EXPECT_NE(s.error().find(c.error), std::string::npos) << c.name << ": " << s.error();
    }
  }
}

TEST(Minisign, Base64FilesAsTheBuildAndServiceCarryThem) {
  const TestKey key;
  std::string pub = key.public_key_file();
  auto round = decode_base64_text(
      testing::base64(reinterpret_cast<const std::uint8_t*>(pub.data()), pub.size()));
  ASSERT_TRUE(round.ok());
  EXPECT_EQ(round.value(), pub);
  // Missing padding and a newline at the end are both to be accepted.
  EXPECT_TRUE(decode_base64_text("aGk\n").ok());
  EXPECT_EQ(decode_base64_text("aGk=").value(), "hi");
  EXPECT_FALSE(decode_base64_text("a*b").ok());
}

}  // namespace
}  // namespace korvi::app::updater
