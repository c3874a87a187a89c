// The launcher's main window, Form2 of class TForm2: the controls that its layout resource
// (resources/jov80p.layout) builds, and the handlers that the resource binds to their events.
#pragma once
#include <memory>

#include "forms/win/form.h"
#include "launch/launch_commands.h"
#include "launch/win/module_path.h"
#include "launch/win/shell_launcher.h"

namespace jov::app {

class TForm2 : public forms::Form {
public:
    explicit TForm2(const forms::ControlRegistry& registry);

    // The controls, set once the layout has built them.
    forms::Control* AdvSmoothPanel1 = nullptr;
    forms::Control* AdvSmoothLabel1 = nullptr;
    forms::Control* AdvGlassButton1 = nullptr;
    forms::Control* AdvGlassButton2 = nullptr;
    forms::Control* AdvGlassButton3 = nullptr;
    forms::Control* AdvGlassButton6 = nullptr;
    forms::Control* RichViewEdit1 = nullptr;
    forms::Component* RVStyle1 = nullptr;

    void FormCreate();
    void AdvGlassButton1Click();  // opens the user guide in the medium's PDF reader
    void AdvGlassButton2Click();  // exit
    void AdvGlassButton3Click();  // starts the product installer
    void AdvGlassButton6Click();  // starts the PDF reader's installer

protected:
    void componentsCreated() override;

private:
    launch::Win32ModulePath modulePath_;
    launch::Win32ShellLauncher shell_;
    // The buttons' commands; made once the window exists, since the shell is given it as owner.
    std::unique_ptr<launch::LaunchCommands> commands_;

    // Empties the view, appends program folder + "gioithieu.rtf" to it and lays it out for the
    // view's width; the window is shown only after it returns.
    void loadIntroduction();
};

}  // namespace jov::app
