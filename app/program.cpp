// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"
#include "app/version.h"

#include "core/forms/form.h"
#include "desktop/accessibility.h"
#include "scene/start_run.h"
#include "window/handlers.h"
#include "window/layout.h"
#include "window/narration.h"

namespace ondaro {

namespace {

// The icon's images, each an XPM file, which is C source.
#include "app/icons/ondaro-16.xpm"
#include "app/icons/ondaro-32-mono.xpm"
#include "app/icons/ondaro-32.xpm"

// The null entry marks the end of the list, so further images go before it.
constexpr const char* const* iconImages[] = {
    ondaro_32_mono,
    ondaro_32,
    ondaro_16,
    nullptr,
};

constexpr rt::ProgramIdentity ondaroIdentity {
    "Ondaro",
    ONDARO_VERSION_TEXT,
    "ondaro",
    "Ondaro",
    iconImages,
};

} // namespace

// The object has static storage, so the reference holds for as long as the program runs.
const rt::ProgramIdentity& identity() { return ondaroIdentity; }

std::unique_ptr<rt::Form> createFrmOndaro(rt::Dispatcher& dispatcher, rt::Pace pace)
{
    auto form = std::make_unique<rt::Form>(frmOndaroLayout(), dispatcher);
    bindWindowHandlers(*form);
    // The count-down gets the same dispatcher the form is built over, so a run's waits and its
    // window belong to one face.
    bindStartHandler(*form, countDownAt(pace, &dispatcher));
    rt::narratePicture(*form, ondaro::pictureNarration());
    return form;
}

} // namespace ondaro
