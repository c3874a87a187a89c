// The clipboard's "RichView Format": our own binary encoding of a part of a document with the
// styles it uses. Shared by its writer and reader.
//
// Block: a 4-byte little-endian length, then that many bytes:
//   "JRVF", version byte, text styles, paragraph styles, list styles, document.
// Numbers are LEB128 varints (signed ones zigzag-encoded); strings are a varint count of UTF-16
// units followed by the units, little-endian; byte strings a varint count and the bytes. Style
// numbers in the document index the block's own style lists, not a sheet: the reader maps them
// onto its sheet. Each list is a varint count and its entries; see rvf_writer.cpp for the fields
// of each record.
#pragma once
#include <cstdint>
#include <string_view>

namespace jov::richtext::rvf {

constexpr std::string_view kMagic = "JRVF";
constexpr uint8_t kVersion = 1;
constexpr int kMaxNesting = 32;  // tables in cells and notes, as deep as the reader accepts

}  // namespace jov::richtext::rvf
