// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// The one error a runtime operation raises. It ends the running handler at the
// failing call; the event dispatcher reports it and the program goes on.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(std::string operation, const std::string& message)
        : std::runtime_error(message), operation_(std::move(operation))
    {
    }

    // The operation that failed, as the user would recognise it ("Line", "Text").
    const std::string& operation() const { return operation_; }

private:
    std::string operation_;
};

} // namespace rt
