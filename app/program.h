#pragma once

#include "runtime/application.h"

#include <memory>

namespace rt {
class Dispatcher;
class Form;
} // namespace rt

namespace ondaro {

// The program file's identity: name, version and icon.
const rt::ProgramIdentity& identity();

// frmOndaro built from its layout, with every handler bound.
std::unique_ptr<rt::Form> createFrmOndaro(rt::Dispatcher& dispatcher);

} // namespace ondaro
