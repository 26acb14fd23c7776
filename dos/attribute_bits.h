// The DOS attribute bits: the one definition every layer and program uses.
#pragma once

#include <cstdint>

namespace dos {

enum Attr : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrLabel = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

// Every kind of entry but the label: the mask of a search that wants them all.
inline constexpr uint8_t kAttrEveryEntry =
    kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrLabel | kAttrDirectory | kAttrArchive;

// The bits that user.DOSATTRIB stores (hidden, system, archive): read-only is
// the owner's write permission, directory and label are what the entry is.
inline constexpr uint8_t kStoredAttributeBits = kAttrHidden | kAttrSystem | kAttrArchive;

}  // namespace dos
