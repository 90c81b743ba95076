// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/form_layout.h"
#include "core/forms/program_identity.h"
#include "core/pace/count_down.h"

#include <memory>

namespace rt {
class Dispatcher;
class Form;
} // namespace rt

// The program as every face assembles it, free of any toolkit.
namespace ondaro {

// The program file's identity: name, version and icon.
const rt::ProgramIdentity& identity();

// frmOndaro built from its layout over the dispatcher's face, with every
// handler bound; the animation's count-down goes at `pace`. A face may hand
// in a copy of the layout with a caption of its own.
std::unique_ptr<rt::Form> createFrmOndaro(rt::Dispatcher& dispatcher, rt::Pace pace, const rt::FormLayout& layout);
std::unique_ptr<rt::Form> createFrmOndaro(rt::Dispatcher& dispatcher, rt::Pace pace = {});

} // namespace ondaro
