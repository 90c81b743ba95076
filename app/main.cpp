#include "app/program.h"
#include "runtime/form.h"

// The window is the program's start-up object: the runtime builds it, raises
// its Load event, shows it and handles events until it is unloaded.
int main(int argc, char** argv)
{
    rt::Application app(argc, argv, ondaro::identity());
    auto form = ondaro::createFrmOndaro(app.dispatcher());
    return app.run(*form);
}
