// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser edition: the page builds the window from its layout table,
// raises its Load event, shows it and hands the user's actions to its
// handlers until it is unloaded; then the page says that Ondaro has ended.

#include "address_options.h"
#include "browser_face.h"
#include "dom.h"

#include "core/forms/form.h"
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
    // They live as long as the page; main returns while the page runs on.
    static web::BrowserFace face;
    static rt::Dispatcher dispatcher(face);
    static std::unique_ptr<rt::Form> form = std::make_unique<rt::Form>(ondaro::frmOndaroLayout(), dispatcher);
    ondaro::bindWindowHandlers(*form);
    ondaro::bindStartHandler(*form, ondaro::countDownAt(options.pace, &dispatcher));
    form->load();
    return 0;
}
