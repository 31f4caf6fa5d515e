/*
 * Checks what may replace an installed program: signed bytes that form a whole, startable ELF
 * program for this machine. The tests take a real program, change single header fields or cut it
 * short, sign the result with the fixture's key and pass it to install_verified. Each fixture test
 * begins with a fresh folder holding "old program", so a refusal can be seen by that text still
 * being there. Accepted programs are also started, or given directly to the executable check.
 */
#include "app/updater/install.hpp"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <fstream>

#include "app/updater/executable_check.hpp"
#include "app/updater/release.hpp"
#include "base/files.hpp"
#include "minisign_fixture.hpp"

namespace korvi::app::updater {
namespace {

namespace fs = std::filesystem;
using testing::base64;
using testing::TestKey;

std::string b64(const std::string& s) {
  return base64(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// A real program of this machine, as a new version would be.
const std::string& new_program() {
  // Read once and kept, since the many altered copies below all begin from these bytes. value()
  // relies on the file at KORVI_RESTART_MARKER being readable.
  static const std::string bytes = read_file_bytes(KORVI_RESTART_MARKER).value();
  return bytes;
}

// The program with the bytes at `offset` overwritten by `with`.
std::string patched(std::size_t offset, std::string_view with) {
  // Replaces exactly as many bytes as `with` holds, so the file keeps its size and all later
  // offsets stay valid.
  std::string bytes = new_program();
  bytes.replace(offset, with.size(), with);
  return bytes;
}

// Copies the value's bytes as they lie in memory, which is little-endian order only on a
// little-endian machine. There a 16-bit 2 becomes the bytes 02 00.
template <class Int>
std::string le_bytes(Int value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// `bytes` with its program interpreter's segment turned into an unused one,
// as a shared library has none.
std::string without_interpreter(std::string bytes) {
  // The header is copied out because a string's buffer carries no promise of the alignment that an
  // Elf64_Ehdr needs.
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  // Walks the program header table. Entries are 56 bytes long, so with e_phoff 64 the third one (i
  // = 2) is at 64 + 2 * 56 = 176.
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    const std::size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
    Elf64_Word type;
    std::memcpy(&type, bytes.data() + at + offsetof(Elf64_Phdr, p_type), sizeof type);
    // Only the four bytes of p_type change. The entry stays in the table, so e_phnum and all
    // offsets remain correct and the missing interpreter is the only difference.
    if (type == PT_INTERP)
      bytes.replace(at + offsetof(Elf64_Phdr, p_type), sizeof type, le_bytes<Elf64_Word>(PT_NULL));
  }
  return bytes;
}

// Sets the address at which execution would begin. `bytes` is taken by value, so the caller's
// program is unchanged and these helpers can be nested.
std::string with_entry(std::string bytes, std::uint64_t entry) {
  return bytes.replace(offsetof(Elf64_Ehdr, e_entry), sizeof entry, le_bytes(entry));
}

// Changes the kind of ELF file declared in the header, for example to ET_EXEC for a fixed-address
// program, without moving any code.
std::string with_type(std::string bytes, std::uint16_t type) {
  return bytes.replace(offsetof(Elf64_Ehdr, e_type), sizeof type, le_bytes(type));
}

// Gives each test an installed program of its own in a folder named after the process, together
// with a fresh signing key.
class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvi-install-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    exe_ = dir_ / "korvi";
    std::ofstream(exe_) << "old program";
    fs::permissions(exe_, fs::perms::owner_all);
  }
  void TearDown() override {
    // A test may have taken away write permission on the folder, and without it the files inside
    // could not be deleted.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::string current() { return read_file_bytes(exe_).value(); }

  fs::path dir_, exe_;
  TestKey key_;
};

// The signature covers the 4096 added bytes too, and the installed file must equal the whole
// download, so the tail may be neither refused nor trimmed.
TEST_F(Install, AVerifiedDownloadReplacesTheProgramKeepingItRunnable) {
  // Bytes after the program's own end (padding, a signature block) are fine.
  const std::string update = new_program() + std::string(4096, '#');
  auto installed =
      install_verified(exe_, update, b64(key_.sign(update)), b64(key_.public_key_file()));
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(current(), update);
  // Masks out the owner's execute bit; without it the new program could not be started.
  EXPECT_NE(fs::status(exe_).permissions() & fs::perms::owner_exec, fs::perms::none);
  const fs::path home = dir_ / "home";
  fs::create_directories(home);
  // HOME points into the test folder because the started program writes its marker file there,
  // which keeps the user's own home untouched.
  const std::string run = "HOME='" + home.string() + "' '" + exe_.string() + "' --automation";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(read_file_bytes(home / "restart-marker").value(), "restarted --automation\n");
}

TEST_F(Install, ASignedDownloadThatIsNoWholeProgramForThisMachineIsNotInstalled) {
  // Validly signed, each of these once became the program, and every later
  // start failed with "Exec format error".
  const std::uint16_t other_machine = machine_arch() == "x86_64" ? EM_AARCH64 : EM_X86_64;
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Most cases break one property of a good program. The cut header keeps 40 of its 64 bytes. The
  // far e_phoff is 2^64 - 9: adding one 56-byte entry in 64 bits wraps round to 47, which a plain
  // end-of-table comparison would take as inside the file. The e_shoff case starts the table
  // exactly at the file's end, where no entry fits. Removing the interpreter and zeroing the entry
  // point are tried together and apart, as either is to be enough for a refusal.
  for (const Case& c : std::vector<Case>{
           {"text file", "#!/bin/sh\necho new\n", "is not a Linux program"},
           {"release notes", "Korvi 0.3.6: faster export", "is not a Linux program"},
           {"empty file", "", "is empty"},
           {"only the magic",
            "\x7f"
            "ELF",
            "is not a Linux program"},
           {"header cut off", new_program().substr(0, 40), "is cut short ("},
           {"half the program", new_program().substr(0, new_program().size() / 2),
            "is cut short ("},
           {"all but the last byte", new_program().substr(0, new_program().size() - 1),
            "is cut short ("},
           {"32-bit", patched(EI_CLASS, std::string(1, ELFCLASS32)),
            "is a program for another processor"},
           {"big-endian", patched(EI_DATA, std::string(1, ELFDATA2MSB)),
            "is a program for another processor"},
           {"other processor", patched(offsetof(Elf64_Ehdr, e_machine), le_bytes(other_machine)),
            "is a program for another processor"},
           {"object file", patched(offsetof(Elf64_Ehdr, e_type), le_bytes<std::uint16_t>(ET_REL)),
            "is not a program that can be started"},
           {"core dump", patched(offsetof(Elf64_Ehdr, e_type), le_bytes<std::uint16_t>(ET_CORE)),
            "is not a program that can be started"},
           {"no program headers",
            patched(offsetof(Elf64_Ehdr, e_phnum), le_bytes<std::uint16_t>(0)),
            "is not a program that can be started"},
           {"headers beyond the end",
            patched(offsetof(Elf64_Ehdr, e_phoff), le_bytes<std::uint64_t>(~0ull - 8)),
            "is cut short ("},
           {"section table beyond the end",
            patched(offsetof(Elf64_Ehdr, e_shoff), le_bytes<std::uint64_t>(new_program().size())),
            "is cut short ("},
           // Installed, this one died with SIGSEGV at the next start.
           {"shared library", with_entry(without_interpreter(new_program()), 0),
            "is a library, not a program that can be started"},
           {"position-independent without an interpreter", without_interpreter(new_program()),
            "is a library, not a program that can be started"},
           {"entry point 0", with_entry(new_program(), 0),
            "is a library, not a program that can be started"},
           {"fixed-address program with entry point 0",
            with_entry(with_type(without_interpreter(new_program()), ET_EXEC), 0),
            "is a library, not a program that can be started"}}) {
    SCOPED_TRACE(c.name);
    // Every case is signed over its own bytes with the matching key, so the signature holds and
    // the refusal has to come from the content.
    Status s =
        install_verified(exe_, c.bytes, b64(key_.sign(c.bytes)), b64(key_.public_key_file()));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().rfind(std::string("Update failed: the download ") + c.reason, 0), 0u)
        << s.error();
    EXPECT_TRUE(s.error().ends_with("; nothing was installed")) << s.error();
    EXPECT_EQ(current(), "old program");
    // Counts the entries in the folder; the one allowed is the program itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "no temporary file is left beside the program";
  }
}

TEST(ExecutableCheck, TakesAPositionIndependentProgramAndAFixedAddressOne) {
  ASSERT_TRUE(check_executable_for_this_machine(new_program()).ok());
  // A fixed-address program needs no interpreter (a static one has none).
  const std::string fixed = with_type(without_interpreter(new_program()), ET_EXEC);
  // Type ET_EXEC makes the missing interpreter acceptable as long as the entry point is kept. The
  // last case of the previous test differs from this one only by its entry point of 0.
  Status s = check_executable_for_this_machine(fixed);
  EXPECT_TRUE(s.ok()) << s.error();
}

TEST_F(Install, NothingUnverifiedIsWritten) {
  const std::string update = "new program";
  const TestKey other;
  struct Case {
    const char* name;
    std::string signature;
    std::string key;
  };
  // The other key has a random id of its own, so its signature fails by id, while the first case
  // has the right id over the wrong data.
  for (const Case& c : std::vector<Case>{
           {"bad signature", b64(key_.sign("something else")), b64(key_.public_key_file())},
           {"wrong key id", b64(other.sign(update)), b64(key_.public_key_file())},
           {"no key in the build", b64(key_.sign(update)), ""},
           {"signature not base64", "***", b64(key_.public_key_file())}}) {
    EXPECT_FALSE(install_verified(exe_, update, c.signature, c.key).ok()) << c.name;
    EXPECT_EQ(current(), "old program") << c.name;
  }
}

TEST_F(Install, AProgramInAFolderTheUserCannotWriteIsLeftToThePackageManager) {
  // Permission bits do not hold root back, so the folder below would still be writable and the
  // expected refusal would not come.
  if (geteuid() == 0) GTEST_SKIP() << "root may write everywhere";
  // The folder can still be listed and entered but takes no new or renamed files. The program file
  // itself keeps its write permission, so the folder's has to decide.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string update = "new program";
  // These bytes are no ELF program, yet the expected answer is the one about the folder, so that
  // check has to come before the one on the content.
  Status s = install_verified(exe_, update, b64(key_.sign(update)), b64(key_.public_key_file()));
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), kManagedBySystem);
  EXPECT_EQ(current(), "old program");
}

}  // namespace
}  // namespace korvi::app::updater
