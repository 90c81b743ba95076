// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_program.h"

#include "address_options.h"
#include "browser_face.h"
#include "dom.h"

#include "core/forms/form.h"
#include "scene/start_run.h"
#include "window/handlers.h"
#include "window/layout.h"
#include "window/narration.h"

#include <memory>

#include <emscripten.h>

namespace web {

namespace {
// The window the page shows, from its start to the next start.
std::unique_ptr<rt::Form> form;
} // namespace

rt::Form* startPage()
{
    const AddressOptions options = readAddressOptions(addressQuery());
    if (!options.error.empty()) {
        // As the desktop program does with a bad command line: the message,
        // and no window.
        failed(options.error);
        return nullptr;
    }
    static BrowserFace face;
    static rt::Dispatcher dispatcher(face);
    // Started again after Exit: the old window goes, its elements with it.
    form.reset();
    form = std::make_unique<rt::Form>(ondaro::frmOndaroLayout(), dispatcher);
    ondaro::bindWindowHandlers(*form);
    ondaro::bindStartHandler(*form, ondaro::countDownAt(options.pace, &dispatcher));
    const rt::PictureNarration n = ondaro::pictureNarration();
    narratePicture(n.name, n.tabAfter, n.blank, n.drawing, n.finished, n.runStarted, n.runEnded);
    form->load();
    return form.get();
}

} // namespace web

// After Exit, the page's own button starts the program again in place: a
// new window from the layout table, as at the page's opening.
extern "C" EMSCRIPTEN_KEEPALIVE void ondaro_start_again() { web::startPage(); }
