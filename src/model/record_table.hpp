#pragma once
// One table per record: its name and its fields in declaration order, each
// with its JSON key, its reading rule and how it is written. The same table
// drives the reader (from text and from a value), the compact and the pretty
// writer, and the description that the page's record types are generated from,
// so a key is named exactly once.
//
//   const auto kAuthor = model::make_table<Author>(
//       model::member<&Author::name>("name", FieldRule::Required),
//       model::member<&Author::bio>("bio", FieldRule::Defaulted));
//
// The record's name (as in "struct Author") is given in the record's header
// (model/type_names.hpp), so that a command's answer can name it too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json_read.hpp"
#include "base/json_value.hpp"
#include "base/json_write.hpp"
#include "model/record_catalogue.hpp"
#include "model/type_names.hpp"

namespace korvi::model {

// How a member is written besides its value.
enum class Written : std::uint8_t {
  Always,           // written in both forms; an empty optional as null
  LeftOutWhenNone,  // an empty optional leaves out the key (no null)
  DefaultInFile,    // the file (pretty form) holds the member's default value;
                    // only answers carry the record's own value
};

// A value of a member, in either form. Records nested in a record are written
// by their own write_json, which their own table drives.
template <class T>
void write_value(json::Writer& w, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    w.string(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    w.boolean(v);
  } else if constexpr (std::is_same_v<T, double>) {
    w.f64(v);
  } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
    w.u64(v);
  } else if constexpr (std::is_integral_v<T>) {
    w.i64(v);
  } else if constexpr (std::is_same_v<T, json::Value>) {
    w.value(v);  // documents: keys sorted at every depth
  } else if constexpr (json::Enumeration<T>) {
    w.string(enum_values(T{})[static_cast<std::size_t>(v)]);
  } else if constexpr (OptionalOf<T>::value) {
    if (v)
      write_value(w, *v);
    else
      w.null();
  } else if constexpr (ListOf<T>::value) {
    w.begin_array();
    for (const auto& item : v) {
      w.element();
      write_value(w, item);
    }
    w.end_array();
  } else {
    write_json(w, v);
  }
}

template <class R>
struct Field {
  std::string_view key;
  json::FieldRule rule;
  Written written;
  bool nullable;  // the member may hold none
  bool (*from_text)(json::TextReader&, R&);
  bool (*from_value)(json::ValueReader&, R&);
  void (*write)(json::Writer&, const Field&, const R&);
  std::string (*type)();
};

using json::MemberOf;

template <auto Member>
void write_member(json::Writer& w, const Field<typename MemberOf<decltype(Member)>::Record>& f,
                  const typename MemberOf<decltype(Member)>::Record& record) {
  using M = typename MemberOf<decltype(Member)>::Type;
  const M& value = record.*Member;
  if constexpr (OptionalOf<M>::value) {
    if (!value && f.written == Written::LeftOutWhenNone) return;
  }
  w.key(f.key);
  if (f.written == Written::DefaultInFile && w.pretty())
    write_value(w, M{});
  else
    write_value(w, value);
}

// A field that is read and written.
template <auto Member>
constexpr Field<typename MemberOf<decltype(Member)>::Record> member(
    std::string_view key, json::FieldRule rule, Written written = Written::Always) {
  using R = typename MemberOf<decltype(Member)>::Record;
  using M = typename MemberOf<decltype(Member)>::Type;
  return {key,
          rule,
          written,
          OptionalOf<M>::value,
          [](json::TextReader& r, R& record) { return read_field(r, record.*Member); },
          [](json::ValueReader& r, R& record) { return read_field(r, record.*Member); },
          &write_member<Member>,
          &type_name<M>};
}

// A field of an answer record: written with every answer, never read.
template <auto Member>
constexpr Field<typename MemberOf<decltype(Member)>::Record> answer(
    std::string_view key, Written written = Written::Always) {
  using M = typename MemberOf<decltype(Member)>::Type;
  return {key,     json::FieldRule::Required, written,      OptionalOf<M>::value, nullptr,
          nullptr, &write_member<Member>,     &type_name<M>};
}

enum class Use : std::uint8_t {
  ReadAndWritten,  // files and answers; the page also sends some back
  Answer,          // written for the page, never read
  Argument,        // read from the page, never written
};

template <class R, std::size_t N>
struct RecordTable {
  std::string_view name;
  Use use;
  std::array<Field<R>, N> fields;
  json::RecordSpec<R, N> spec;  // the reading rules, for json::read_record

  RecordDescription describe() const {
    RecordDescription d{name,
                        use == Use::Argument ? RecordUse::Argument
                        : use == Use::Answer ? RecordUse::Answer
                                             : RecordUse::ReadAndWritten,
                        {}};
    for (const auto& f : fields) {
      d.fields.push_back(FieldDescription{f.key, f.type(), f.rule == json::FieldRule::Required,
                                          f.nullable, f.written == Written::LeftOutWhenNone});
    }
    return d;
  }
};

template <class R, class... F>
RecordTable<R, sizeof...(F)> make_table(Use use, F... fields) {
  constexpr std::size_t N = sizeof...(F);
  RecordTable<R, N> table{record_name<R>, use, {{fields...}}, {record_name<R>, {}}};
  for (std::size_t i = 0; i < N; ++i) {
    const auto& f = table.fields[i];
    table.spec.fields[i] = json::FieldSpec<R>{f.key, f.rule, f.from_text, f.from_value};
  }
  return table;
}

// The record's object, its members in declaration order.
template <class R, std::size_t N>
void write_record(json::Writer& w, const RecordTable<R, N>& table, const R& record) {
  w.begin_object();
  for (const auto& f : table.fields) f.write(w, f, record);
  json::end_pretty_object(w);
}

template <class R, std::size_t N>
bool read_record(json::TextReader& r, const RecordTable<R, N>& table, R& out) {
  return json::read_record(r, table.spec, out);
}
template <class R, std::size_t N>
bool read_record(json::ValueReader& r, const RecordTable<R, N>& table, R& out) {
  return json::read_record(r, table.spec, out);
}
template <class R, std::size_t N>
Result<R> record_from_text(std::string_view text, const RecordTable<R, N>& table) {
  return json::record_from_text(text, table.spec);
}
template <class R, std::size_t N>
Result<R> record_from_value(const json::Value& value, const RecordTable<R, N>& table) {
  return json::record_from_value(value, table.spec);
}

}  // namespace korvi::model
