// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_program.h"

#include "address_options.h"
#include "browser_face.h"
#include "dom.h"

#include "app/program.h"
#include "core/forms/form.h"

#include <memory>

namespace web {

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
    static std::unique_ptr<rt::Form> form = ondaro::createFrmOndaro(dispatcher, options.pace);
    form->load();
    return form.get();
}

} // namespace web
