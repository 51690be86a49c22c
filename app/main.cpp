/*
 * Picks what the program does from its options and returns that run's exit status. Options that
 * print or check something and exit are tried first, so they work with or without --headless.
 * After them comes the browser or the window if the build has one, and last the headless run, fed
 * from a script file or from standard input.
 */
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/app.h"
#include "app/browser.h"
#include "app/command_reference.h"
#include "app/desktop.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::ErrorOr<app::Options> parsed = app::ParseOptions(args);
  // Every argument is parsed before any is acted on, so a bad option after --help still ends here.
  if (parsed.IsError()) {
    std::cerr << "moonbay: " << parsed.ErrorText() << "\n";
    return 2;
  }
  app::Options* options = &parsed.Value();
  if (options->help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (options->version) {
    std::cout << "moonbay " << MOONBAY_VERSION << "\n";
    return 0;
  }
  if (options->check) return app::RunCheck(*options, std::cout);
  if (options->texts) return app::RunListTexts(*options, std::cout);
  if (options->commands) {
    std::cout << app::CommandReference();
    return 0;
  }
#ifdef MOONBAY_HAVE_WEB
  if (!options->headless) return app::RunBrowser(*options);
#endif
  if (!options->headless) {
#ifdef MOONBAY_HAVE_SDL
    return app::RunDesktop(*options);
#else
    // This build has no desktop window: play the demo script headless so
    // that the program still shows what it does.
    const auto demo = options->settings.contentDir / "demo.script";
    std::cerr << "moonbay: no desktop window in this build; running the headless demo " << demo.string() << "\n";
    // Setting the script sends this case through the same file checks and headless run as
    // --script.
    options->script = demo.string();
#endif
  }
  if (!options->script.empty()) {
    // Only a plain file is a script: a folder would run nothing, a device never end.
    std::error_code ec;
    const auto status = std::filesystem::status(options->script, ec);
    const bool folder = std::filesystem::is_directory(status);
    // A path that does not exist passes this test, and the failed open below reports it.
    if (folder || (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))) {
      std::cerr << "moonbay: the script " << options->script << " is " << (folder ? "a folder" : "not a regular file")
                << "; --script takes a file\n";
      return 1;
    }
    std::ifstream script(options->script);
    if (!script) {
      std::cerr << "moonbay: cannot read the script " << options->script << "\n";
      return 2;
    }
    return app::RunHeadless(*options, script, std::cout);
  }
  return app::RunHeadless(*options, std::cin, std::cout);
}
