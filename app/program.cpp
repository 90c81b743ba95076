// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"

#include "core/forms/form.h"
#include "scene/start_run.h"
#include "window/handlers.h"
#include "window/layout.h"

namespace ondaro {

std::unique_ptr<rt::Form> createFrmOndaro(rt::Dispatcher& dispatcher, rt::Pace pace, const rt::FormLayout& layout)
{
    auto form = std::make_unique<rt::Form>(layout, dispatcher);
    bindWindowHandlers(*form);
    bindStartHandler(*form, countDownAt(pace, &dispatcher));
    return form;
}

std::unique_ptr<rt::Form> createFrmOndaro(rt::Dispatcher& dispatcher, rt::Pace pace)
{
    return createFrmOndaro(dispatcher, pace, frmOndaroLayout());
}

} // namespace ondaro
