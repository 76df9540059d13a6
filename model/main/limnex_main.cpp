// LIMNEX_M: the surface-water fate model. One argument, the path of <run id>.lmx; all
// files are read and written in the working folder. The exit status is 0 after a
// normal end and after a stopped run alike: limnex.ok is the only success signal.
#include <string>
#include <vector>

#include "main/limnex.h"
#include "shell/sishell_error.h"
#include "shell/stop_signals.h"

int main(int argc, char** argv) {
    limnex::stopsignals::Install();
    std::vector<std::string> arguments(argv, argv + argc);
    limnex::LIMNEX run(std::move(arguments));
    try {
        run.RUN();
    } catch (const limnex::LimnexStop& stop) {
        run.ENDAFTERSTOP(stop);
    }
    return 0;
}
