#pragma once

#include "controls.h"
#include "dispatcher.h"
#include "layout.h"
#include "surface.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace rt {

class Canvas;
class FormWidget;

enum class Event { Load, Click, Change };

// A window built from a FormSpec, with its controls reached by name. The form
// is itself the drawing surface its handlers use: every call goes to the
// persistent canvas under the controls, or to a surface a test put in its way.
class Form : public Surface {
public:
    using Handler = std::function<void()>;

    Form(const FormSpec& layout, Dispatcher& dispatcher);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }

    // Controls by name; an unknown name or another kind is a RuntimeError.
    Control& control(std::string_view name);
    Label& label(std::string_view name);
    TextBox& textBox(std::string_view name);
    CommandButton& commandButton(std::string_view name);
    OptionButton& optionButton(std::string_view name);
    ScrollBar& scrollBar(std::string_view name);
    Frame& frame(std::string_view name);
    // Every control, in the order of the layout.
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    // Binds a handler: Load to the form (control name ignored), Click and
    // Change to the named control.
    void on(Event event, std::string_view control, Handler handler);
    void onLoad(Handler handler) { on(Event::Load, {}, std::move(handler)); }

    // Raises Load, shows the window and gives the focus to the first control
    // in tab order that can take it.
    void load();
    // Closes and releases the window; the program ends once no form is loaded
    // and no handler runs.
    void Unload();
    bool isLoaded() const { return loaded_; }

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
    Surface& surface() { return *surface_; }
    // Sends drawing to `surface` instead of the canvas; nullptr restores it.
    void setSurface(Surface* surface);

    // Converts a length in the current scale mode to pixels.
    double toPixels(float length) const;

    // Brings what was drawn onto the screen now.
    void present();

    QWidget* widget() const;
    Dispatcher& dispatcher() { return dispatcher_; }

private:
    template <class T> T& find(std::string_view name, ControlKind kind);
    void raise(Event event, const std::string& control);
    void build(const FormSpec& layout);

    Dispatcher& dispatcher_;
    std::string name_;
    std::unique_ptr<FormWidget> widget_;
    std::unique_ptr<Canvas> canvas_;
    Surface* surface_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::string, Control*, std::less<>> byName_;
    std::map<std::pair<Event, std::string>, Handler> handlers_;
    std::vector<QWidget*> tabOrder_; // the controls that Tab reaches, in order
    bool loaded_ = false;
    Color foreColor_ = 0;
};

} // namespace rt
