// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser edition: the page builds the window from its layout table,
// raises its Load event, shows it and hands the user's actions to its
// handlers until it is unloaded; then the page says that Ondaro has ended.

#include "address_options.h"
#include "dom.h"
#include "interim/count_down.h"

#include "runtime/form.h"
#include "scene/start_run.h"
#include "window/handlers.h"
#include "window/layout.h"

#include <memory>

int main()
{
    const web::AddressOptions options = web::readAddressOptions(web::addressQuery());
    if (!options.error.empty()) {
        // As the desktop program does with a bad command line: the message,
        // and no window.
        web::failed(options.error);
        return 0;
    }
    // Both live as long as the page; main returns while the page runs on.
    static rt::Dispatcher dispatcher;
    static std::unique_ptr<rt::Form> form;
    dispatcher.setOnAllUnloaded([] { web::ended(); });
    form = std::make_unique<rt::Form>(ondaro::frmOndaroLayout(), dispatcher);
    ondaro::bindWindowHandlers(*form);
    ondaro::bindStartHandler(*form, web::countDownAt(options.pace, *form));
    form->load();
    return 0;
}
