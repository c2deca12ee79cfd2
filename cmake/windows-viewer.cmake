# The viewer for Windows: the same shell sources with the WebBrowser pane
# (src/*/ui/msw/), against the static wxMSW that scripts/static-wx.sh msw
# builds. wx-config is asked directly: FindwxWidgets mixes host and target
# when cross-building.
set(EBOOK_WX_CONFIG "" CACHE FILEPATH "wx-config of the static wxMSW (scripts/static-wx.sh msw)")
if(NOT EBOOK_WX_CONFIG)
  message(FATAL_ERROR "EBOOK_WX_CONFIG must name the wxMSW wx-config (scripts/static-wx.sh msw)")
endif()
# The form `--static=yes --libs core,base`: with the options after --libs,
# wx-config silently leaves libraries out.
foreach(part cxxflags libs)
  if(part STREQUAL libs)
    set(args --static=yes --libs core,base)
  else()
    set(args --static=yes --cxxflags core,base)
  endif()
  execute_process(COMMAND ${EBOOK_WX_CONFIG} ${args} OUTPUT_VARIABLE out
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(wx_${part} UNIX_COMMAND "${out}")
endforeach()
set(wx_includes ${wx_cxxflags})
list(FILTER wx_includes INCLUDE REGEX "^-I")
list(TRANSFORM wx_includes REPLACE "^-I" "")
set(wx_other_flags ${wx_cxxflags})
list(FILTER wx_other_flags EXCLUDE REGEX "^-I")

file(GLOB EBOOK_SHELL_SOURCES CONFIGURE_DEPENDS src/*/ui/*.cpp src/*/ui/msw/*.cpp)
list(FILTER EBOOK_SHELL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(ebook_shell STATIC ${EBOOK_SHELL_SOURCES})
target_include_directories(ebook_shell SYSTEM PUBLIC ${wx_includes})
target_compile_options(ebook_shell PUBLIC ${wx_other_flags})
# The pane's system libraries: the URL session, the connection state.
target_link_libraries(ebook_shell PUBLIC ebook_core ${wx_libs} urlmon wininet ole32 oleaut32 uuid)

# A GUI program (no console), large-address aware (from the toolchain), with
# a manifest for common controls 6 and DPI awareness, stripped.
add_executable(ebook-viewer WIN32 src/viewer/ui/main.cpp src/viewer/ui/msw/viewer.rc)
target_include_directories(ebook-viewer PRIVATE ${wx_includes})
target_link_libraries(ebook-viewer PRIVATE ebook_shell)
target_link_options(ebook-viewer PRIVATE -s)
add_dependencies(ebook-tool ebook-viewer)
