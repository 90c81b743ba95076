#include "app/program.h"

#include "runtime/form.h"
#include "scene/start_run.h"
#include "window/handlers.h"
#include "window/layout.h"

namespace ondaro {

namespace {

constexpr const char* iconImages[] = {
    ":/icons/ondaro-32-mono.xpm",
    ":/icons/ondaro-32.xpm",
    ":/icons/ondaro-16.xpm",
    nullptr,
};

constexpr rt::ProgramIdentity ondaroIdentity {
    "Ondaro",
    "1.00",
    "ondaro",
    "Ondaro",
    iconImages,
};

} // namespace

const rt::ProgramIdentity& identity() { return ondaroIdentity; }

std::unique_ptr<rt::Form> createFrmOndaro(rt::Dispatcher& dispatcher, Pace pace)
{
    auto form = std::make_unique<rt::Form>(frmOndaroLayout(), dispatcher);
    bindWindowHandlers(*form);
    bindStartHandler(*form, countDownAt(pace));
    return form;
}

} // namespace ondaro
