// The application object: the GUI thread's COM apartment and the message loop that shows the main
// form and runs until the main form has closed.
#pragma once
#include "forms/win/form.h"

namespace jov::forms {

class Application {
public:
    Application();  // the GUI thread joins a single-threaded COM apartment
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the main form and dispatches messages until it is gone; the process's exit code.
    int run(Form& mainForm);

private:
    bool comInitialized_ = false;
};

}  // namespace jov::forms
