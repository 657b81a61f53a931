# Every library and tool that the build takes from the system, looked up once here; the folders
# use the imported targets and paths below.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TDE_UDEV REQUIRED IMPORTED_TARGET GLOBAL libudev)
# The plug-ins' digests: GLib's SHA-256.
pkg_check_modules(TDE_GLIB REQUIRED IMPORTED_TARGET GLOBAL glib-2.0)
# The X protocol library, for the windows' keyboard focus on X11: the toolkit's X11 platform
# already brings it into the program.
pkg_check_modules(TDE_XCB REQUIRED IMPORTED_TARGET GLOBAL xcb)
# remote-sim runs the editor beside an emulated adapter; tests and benchmarks build testbeds.
pkg_check_modules(TDE_UMOCKDEV REQUIRED IMPORTED_TARGET GLOBAL umockdev-1.0)

if(TDE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Real-window tests run in an X server of their own, under a window manager
  # (scripts/in-x-server.sh, through tde_x11_test).
  find_program(TDE_XVFB Xvfb REQUIRED)
  find_program(TDE_OPENBOX openbox REQUIRED)
  # The window managers that activate and place windows otherwise: KWin (KDE) and xfwm4 (XFCE),
  # each with a D-Bus session of its own.
  find_program(TDE_KWIN kwin_x11 REQUIRED)
  find_program(TDE_XFWM4 xfwm4 REQUIRED)
  find_program(TDE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
  find_program(TDE_XAUTH xauth REQUIRED)
  # The script asks the window manager whether it is up, and the tests send their real events
  # and read the windows back, with these.
  find_program(TDE_XPROP xprop REQUIRED)
  find_program(TDE_XDOTOOL xdotool REQUIRED)
  set(TDE_X_SERVER_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/in-x-server.sh)
  find_program(TDE_SOCAT socat REQUIRED)
  find_program(TDE_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(TDE_APPSTREAMCLI appstreamcli REQUIRED)
endif()

if(TDE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
  # The USB benchmark starts itself again with umockdev's preload library in front.
  find_library(TDE_UMOCKDEV_PRELOAD NAMES libumockdev-preload.so.0 umockdev-preload REQUIRED)
endif()
