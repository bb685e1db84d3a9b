/*
 * Builds a Failure whose std::runtime_error text is the message, recording the address the
 * constructor returns to.
 */
#include "data/Failure.h"

namespace data {

Failure::Failure(Code code, QString kind, QString message)
    : std::runtime_error(message.toStdString()),
      code_(code),
      kind_(std::move(kind)),
      message_(std::move(message)),
      address_(__builtin_return_address(0))
{
}

} // namespace data
