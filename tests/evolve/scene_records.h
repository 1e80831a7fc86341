// Test helpers: a scene text cut into its records, and each record into its fields.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace velk::test {

// Records split at ";", each into its fields at "|" (a settings record is one field).
inline std::vector<std::vector<std::string>> Records(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::stringstream records(text);
  std::string r;
  while (std::getline(records, r, ';')) {
    std::vector<std::string> fields;
    std::stringstream fs(r);
    std::string f;
    while (std::getline(fs, f, '|')) fields.push_back(f);
    out.push_back(fields);
  }
  return out;
}

// The fields in which two scene texts differ, as "record:field-after" strings, checked by
// the caller; empty when the records do not pair up.
struct FieldChange {
  std::size_t record;     // index of the record
  std::size_t linkIndex;  // 1-based number of the link record among the links; 0 for others
  std::string before, after;
};

// Every changed field of after against before; false when the record or field counts differ.
inline bool ChangedFields(const std::string& before, const std::string& after,
                          std::vector<FieldChange>* changes) {
  const auto a = Records(before);
  const auto b = Records(after);
  if (a.size() != b.size()) return false;
  std::size_t link = 0;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size()) return false;
    const bool isLink = !a[r].empty() && !a[r][0].empty() && a[r][0][0] == 'L';
    if (isLink) ++link;
    for (std::size_t f = 0; f < a[r].size(); ++f)
      if (a[r][f] != b[r][f]) changes->push_back({r, isLink ? link : 0, a[r][f], b[r][f]});
  }
  return true;
}

}  // namespace velk::test
