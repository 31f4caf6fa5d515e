#include "app/updater/executable_check.hpp"

#include <elf.h>

#include <bit>
#include <cstring>
#include <string>

namespace korvi::app::updater {
namespace {

#if defined(__x86_64__)
constexpr std::uint16_t kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kThisMachine = EM_AARCH64;
#else
#error "the updater knows no ELF machine number for this processor"
#endif
static_assert(sizeof(void*) == 8 && std::endian::native == std::endian::little,
              "the updater expects a 64-bit little-endian program");

template <class T>
T read_at(std::string_view bytes, std::uint64_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Whether [offset, offset + length) lies within `total` bytes, without
// overflowing on the way.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t total) {
  return offset <= total && length <= total - offset;
}

Status cut_short(std::uint64_t needed, std::uint64_t total) {
  return fail("is cut short (" + std::to_string(total) + " of at least " + std::to_string(needed) +
              " bytes)");
}

}  // namespace

Status check_executable_for_this_machine(std::string_view bytes) {
  const std::uint64_t total = bytes.size();
  if (total == 0) return fail("is empty");
  if (total < EI_NIDENT || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
    return fail("is not a Linux program");
  if (bytes[EI_CLASS] != ELFCLASS64 || bytes[EI_DATA] != ELFDATA2LSB)
    return fail("is a program for another processor");
  if (total < sizeof(Elf64_Ehdr)) return cut_short(sizeof(Elf64_Ehdr), total);
  const auto header = read_at<Elf64_Ehdr>(bytes, 0);
  if (header.e_version != EV_CURRENT || header.e_ehsize < sizeof(Elf64_Ehdr))
    return fail("is not a program that can be started");
  if (header.e_type != ET_EXEC && header.e_type != ET_DYN)
    return fail("is not a program that can be started");
  if (header.e_machine != kThisMachine) return fail("is a program for another processor");
  if (header.e_phnum == 0 || header.e_phentsize != sizeof(Elf64_Phdr))
    return fail("is not a program that can be started");

  // The header tables hold at most 65535 entries of at most 65535 bytes.
  const std::uint64_t program_table = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!within(header.e_phoff, program_table, total))
    return cut_short(header.e_phoff + program_table, total);
  const std::uint64_t section_table = std::uint64_t{header.e_shnum} * header.e_shentsize;
  if (header.e_shoff != 0 && !within(header.e_shoff, section_table, total))
    return cut_short(header.e_shoff + section_table, total);
  bool has_interpreter = false;
  for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
    const auto segment = read_at<Elf64_Phdr>(bytes, header.e_phoff + i * sizeof(Elf64_Phdr));
    if (!within(segment.p_offset, segment.p_filesz, total))
      return cut_short(segment.p_offset + segment.p_filesz, total);
    if (segment.p_type == PT_INTERP && segment.p_filesz > 1 &&
        bytes[segment.p_offset + segment.p_filesz - 1] == '\0')
      has_interpreter = true;
  }
  // A shared library is ET_DYN too, and signed it would pass everything
  // above, yet the kernel would jump to address 0 on restart. A program
  // starts at its entry point, and a position-independent one (as this
  // program is built) names the dynamic loader that places it.
  if (header.e_entry == 0 || (header.e_type == ET_DYN && !has_interpreter))
    return fail("is a library, not a program that can be started");
  return {};
}

}  // namespace korvi::app::updater
