#pragma once

#include <string>

namespace quillon::kitimport
{
// What a preset reader throws for a file it cannot read; `message` is a short reason. The import
// job turns it into a failed result and never shows the reason.
class ParseError
{
public:
    explicit ParseError(std::string reason) : message(std::move(reason)) {}

    std::string message;
};
} // namespace quillon::kitimport
