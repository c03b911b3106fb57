// Why a stream was refused or could not be written: the byte offset, the record kind and the field, so the save
// tool and the log can say precisely what is wrong. Returned by NrbfReader and NrbfWriter.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace sky::nrbf {

struct Error {
  std::size_t offset = 0;
  std::string record;  // record kind, e.g. "ClassWithId"; empty when the fault is not inside one record
  std::string field;   // field of that record, e.g. "MetadataId"
  std::string message;

  std::string ToString() const;
};

// Thrown inside the codec only; the public entry points turn it into a result.
class CodecFailure : public std::runtime_error {
 public:
  explicit CodecFailure(Error e) : std::runtime_error(e.message), error(std::move(e)) {}
  Error error;
};

}  // namespace sky::nrbf
