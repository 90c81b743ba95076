// Ondaro as it ships, except that its first run finds no number in the delay
// count at its last delayed step: the conversion error ends that run there and
// the runtime reports it in its message box, as it reports any failure. The
// count is put back as the next run begins. The shipped program has no way to
// fail a run (its controls store only numbers), hence this program for the
// end-to-end tests of a failing run.

#include "app/command_line.h"
#include "app/program.h"
#include "core/forms/canvas.h"
#include "core/forms/form.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int StepsPerRun = 4001;

// Hands every call on to the canvas; at the start of each animation step
// (the pen set 2 wide) it may change the delay count.
class SpoilOneRun : public rt::Surface {
public:
    explicit SpoilOneRun(rt::Form& form) : form_(form), canvas_(form.canvas()) { }

    void ScaleMode(std::int16_t mode) override { canvas_.ScaleMode(mode); }
    void DrawWidth(std::int16_t width) override
    {
        canvas_.DrawWidth(width);
        if (width != 2)
            return;
        rt::TextBox& count = form_.textBox("nSpomaleni");
        if (++steps_ == StepsPerRun) {
            saved_ = count.text();
            count.setText("Spomaleni");
        } else if (steps_ == StepsPerRun + 1) {
            count.setText(saved_);
        }
    }
    void DrawStyle(std::int16_t style) override { canvas_.DrawStyle(style); }
    void Line(float x1, float y1, float x2, float y2, std::optional<rt::Color> color) override
    {
        canvas_.Line(x1, y1, x2, y2, color);
    }
    void Circle(float x, float y, float radius, std::optional<rt::Color> color) override
    {
        canvas_.Circle(x, y, radius, color);
    }

private:
    rt::Form& form_;
    rt::Canvas& canvas_;
    int steps_ = 0;
    std::string saved_;
};

} // namespace

// Reads Ondaro's command line (the steady pace, Qt's options) as Ondaro does.
int main(int argc, char** argv)
{
    const ondaro::CommandLine command = ondaro::parseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (command.action != ondaro::CommandLine::Action::Run) {
        std::fputs(command.text.c_str(), stderr);
        return ondaro::BadCommandLine;
    }
    rt::Application app(argc, argv, ondaro::identity());
    auto form = ondaro::createFrmOndaro(app.dispatcher(), command.pace);
    SpoilOneRun spoiler(*form);
    form->setSurface(&spoiler);
    const int status = app.run(*form);
    form->setSurface(nullptr);
    return status;
}
