// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/dispatcher.h"
#include "core/forms/form_layout.h"
#include "core/forms/program_identity.h"
#include "desktop/desktop_face.h"

#include <memory>

class QApplication;
class QString;

namespace rt {

class Form;

// The forms runtime of one program on the desktop: the Qt application, the
// desktop face, its one dispatcher and the loop that waits for events. When no display can be reached it
// says so in one line and ends the process with status 1, and so it does
// when memory runs out, when Qt cannot create a thread of its own, or when a
// scale factor in the environment is no finite number greater than 0.
class Application {
public:
    Application(int& argc, char** argv, const ProgramIdentity& identity);
    ~Application();

    Dispatcher& dispatcher() { return dispatcher_; }

    // Ends the program with status 1 and one line if a window of this
    // layout, scaled by the screens' factors, would be larger than a display
    // can show (Qt would spend minutes on its picture and then show
    // nothing), or smaller than its own size in device pixels, which Qt
    // cannot paint whole.
    // To be called before the form is made.
    void ensureWindowFits(const FormLayout& layout) const;

    // Writes one warning to standard error if fonts this layout names are
    // missing with no face of the same measures to stand in (see
    // missingFontsWarning).
    void warnOfMissingFonts(const FormLayout& layout) const;

    // Loads the form, then handles events until no form is loaded and no
    // handler runs; returns the exit status.
    int run(Form& form);

private:
    std::unique_ptr<QApplication> app_;
    DesktopFace face_;
    Dispatcher dispatcher_ { face_ };
};

// What is wrong with the scale factors in the environment
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) if one is no finite number
// greater than 0, which Qt would go on with and never show the window; an
// empty text when they are fine or unset.
QString badScaleFactor();

// Sets what every runtime needs, for the program and for tests alike: the
// identity, the default font and the window icon.
void applyIdentity(const ProgramIdentity& identity);

} // namespace rt
