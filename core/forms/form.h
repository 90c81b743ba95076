// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/surface.h"
#include "core/forms/controls.h"
#include "core/forms/dispatcher.h"
#include "core/forms/form_layout.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class Canvas;

enum class Event { Load, Click, Change };

// A window built from a FormLayout, with its controls reached by name. The form
// is itself the drawing surface its handlers use: every call goes to the
// persistent canvas under the controls, or to a surface a test put in its
// way. The face of the dispatcher shows it (see FormView).
class Form : public Surface, public ControlHost, public Shown {
public:
    using Handler = std::function<void()>;

    Form(const FormLayout& layout, Dispatcher& dispatcher);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    const FormLayout& layout() const { return layout_; }
    // The client area, in pixels of the window.
    int width() const;
    int height() const;

    // Controls by name; an unknown name or another kind is a RuntimeError.
    Control& control(std::string_view name);
    Label& label(std::string_view name);
    TextBox& textBox(std::string_view name);
    CommandButton& commandButton(std::string_view name);
    OptionButton& optionButton(std::string_view name);
    ScrollBar& scrollBar(std::string_view name);
    Frame& frame(std::string_view name);
    // Every control, in the order of the layout.
    const std::vector<std::unique_ptr<Control>>& controls() const override { return controls_; }
    // The controls that Tab reaches, by rising tab index.
    const std::vector<Control*>& tabOrder() const { return tabOrder_; }

    // Binds a handler: Load to the form (control name ignored), Click and
    // Change to the named control.
    void on(Event event, std::string_view control, Handler handler);
    void onLoad(Handler handler) { on(Event::Load, {}, std::move(handler)); }

    // Raises Load, then shows the window.
    void load();
    // Closes and releases the window; the program ends once no form is loaded
    // and no handler runs.
    void Unload();
    bool isLoaded() const override { return loaded_; }

    // The user's actions, from the face. Each raises its event, which waits
    // while a handler runs.
    void click(std::string_view control);
    void changeValue(std::string_view control, int value);
    void editText(std::string_view control, std::string text);
    void requestClose();

    // Drawing, in the current scale mode, through surface().
    void ScaleMode(std::int16_t mode) override;
    void DrawWidth(std::int16_t width) override;
    void DrawStyle(std::int16_t style) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Color> color = std::nullopt) override;
    void Circle(float x, float y, float radius, std::optional<Color> color = std::nullopt) override;

    // The pen colour of shapes drawn without one.
    Color foreColor() const;
    void setForeColor(Color color);

    Canvas& canvas() { return *canvas_; }
    const Canvas& canvas() const { return *canvas_; }
    // Draws the picture at another ratio of device pixels to window pixels
    // from now on (the screen's ratio or the window's scale changed): what
    // is drawn is resampled. When memory is short for it, std::bad_alloc,
    // and the picture keeps the ratio it had.
    void setDevicePixelRatio(double ratio);
    Surface& surface() { return *surface_; }
    // Sends drawing to `surface` instead of the canvas; nullptr restores it.
    void setSurface(Surface* surface);

    // Converts a length in the current scale mode to pixels.
    double toPixels(float length) const override;

    // Hands the view what changed since the last call: the controls' new
    // state, then the rectangle of the picture that changed (the frame
    // clock calls it).
    void show(Showing how) override;

    FormView* view() const override { return view_.get(); }
    Dispatcher& dispatcher() { return dispatcher_; }

    void controlChanged(Control& control, Property property) override;
    void valueChanged(Control& control) override { raise(Event::Change, control.name()); }

private:
    template <class T> T& find(std::string_view name, ControlKind kind);
    void raise(Event event, const std::string& control);

    const FormLayout& layout_;
    Dispatcher& dispatcher_;
    std::string name_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::string, Control*, std::less<>> byName_;
    std::vector<Control*> tabOrder_;
    std::map<std::pair<Event, std::string>, Handler> handlers_;
    std::unique_ptr<FormView> view_;
    // The controls' changes not yet handed to the view, in order.
    std::vector<std::pair<Control*, Property>> changes_;
    std::unique_ptr<Canvas> canvas_;
    Surface* surface_ = nullptr;
    bool loaded_ = false;
};

} // namespace rt
