// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/handlers.h"

#include "core/forms/conversion.h"
#include "core/forms/form.h"

#include <cstdint>

namespace ondaro {

namespace {

// The delay count lives only as the text of the hidden box nSpomaleni; the
// animation reads it back at every step.
void setDelayCount(rt::Form& form, std::int16_t count) { form.textBox("nSpomaleni").setText(rt::toText(count)); }

// The speed options, top to bottom in their frame, and the count each writes.
struct SpeedOption {
    const char* name;
    std::int16_t delayCount;
};

constexpr SpeedOption speedOptions[] = {
    { "opRxchlá", 1 },
    { "opPomalejší", 15000 },
    { "opPomalá", 30000 },
};

} // namespace

void frmOndaro_Load(rt::Form& form)
{
    form.optionButton("opRxchlá").setValue(true);
    setDelayCount(form, 1);
}

void HScroll1_Change(rt::Form& form) { setDelayCount(form, form.scrollBar("HScroll1").value()); }

void cmdKonec_Click(rt::Form& form) { form.Unload(); }

void bindWindowHandlers(rt::Form& form)
{
    form.onLoad([&form] { frmOndaro_Load(form); });
    form.on(rt::Event::Change, "HScroll1", [&form] { HScroll1_Change(form); });
    for (const SpeedOption& option : speedOptions)
        form.on(rt::Event::Click, option.name, [&form, option] { setDelayCount(form, option.delayCount); });
    form.on(rt::Event::Click, "cmdKonec", [&form] { cmdKonec_Click(form); });
}

} // namespace ondaro
