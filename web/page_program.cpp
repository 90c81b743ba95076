// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_program.h"

#include "address_options.h"
#include "browser_face.h"
#include "dom.h"

#include "app/program.h"
#include "core/forms/form.h"
#include "window/layout.h"

#include <memory>
#include <string>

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
        rt::FormLayout spec = ondaro::frmOndaroLayout();
        spec.caption = caption.c_str();
        return spec;
    }();
    return layout;
}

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
    static std::unique_ptr<rt::Form> form = ondaro::createFrmOndaro(dispatcher, options.pace, windowLayout());
    form->load();
    return form.get();
}

} // namespace web
