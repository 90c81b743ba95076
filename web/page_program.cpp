// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_program.h"

#include "address_options.h"
#include "browser_face.h"
#include "dom.h"

#include "app/program.h"
#include "core/forms/form.h"
#include "core/forms/kept_picture.h"
#include "window/layout.h"

#include <memory>
#include <string>

#include <emscripten.h>

namespace web {

namespace {

// The window's layout, whose title names the program's web site; a page a
// web server serves names its own address there instead, the site it came
// from.
const rt::FormLayout& windowLayout()
{
    static const std::string caption = [] {
        std::string text = ondaro::frmOndaroLayout().caption;
        const std::string own = ownAddress();
        const std::size_t at = text.find(ondaro::homepage());
        if (!own.empty() && at != std::string::npos)
            text.replace(at, ondaro::homepage().size(), own);
        return text;
    }();
    static rt::FormLayout layout = [] {
        rt::FormLayout own = ondaro::frmOndaroLayout();
        own.caption = caption.c_str();
        return own;
    }();
    return layout;
}

// The part of the window that Copy picture and Save picture as PNG keep.
EM_JS(void, js_keep_picture_area, (int left, int top, int width, int height), {
    ondaroKeep.keepArea(left, top, width, height);
});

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
    form = ondaro::createFrmOndaro(dispatcher, options.pace, windowLayout());
    if (const rt::PictureNarration* n = windowLayout().narration)
        narratePicture(n->name, n->tabAfter ? n->tabAfter : "", n->blank, n->drawing, n->finished, n->runStarted,
            n->runEnded);
    const rt::PixelRect kept = rt::keptPictureArea(windowLayout());
    js_keep_picture_area(kept.left, kept.top, kept.width, kept.height);
    form->load();
    return form.get();
}

} // namespace web

// After Exit, the page's own button starts the program again in place: a
// new window from the layout table, as at the page's opening.
extern "C" EMSCRIPTEN_KEEPALIVE void ondaro_start_again() { web::startPage(); }
