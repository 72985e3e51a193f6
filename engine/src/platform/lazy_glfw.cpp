// GLFW, opened by the first window: a headless launch never loads it. Every
// GLFW function the program calls (the shell's too) is defined here.
#include <GLFW/glfw3.h>

#include "lazy/library.h"

namespace {
lazy::Library libglfw("libglfw.so.3");
}  // namespace

LUMIRA_LAZY_FUNCTION(libglfw, GLFWwindow*, glfwCreateWindow,
                     (int width, int height, const char* title, GLFWmonitor* monitor, GLFWwindow* share),
                     (width, height, title, monitor, share))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwDefaultWindowHints, (void), ())
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwDestroyWindow, (GLFWwindow * window), (window))
LUMIRA_LAZY_FUNCTION(libglfw, GLFWwindow*, glfwGetCurrentContext, (void), ())
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwGetCursorPos, (GLFWwindow * window, double* xpos, double* ypos),
                     (window, xpos, ypos))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwGetFramebufferSize, (GLFWwindow * window, int* width, int* height),
                     (window, width, height))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwGetWindowSize, (GLFWwindow * window, int* width, int* height),
                     (window, width, height))
LUMIRA_LAZY_FUNCTION(libglfw, void*, glfwGetWindowUserPointer, (GLFWwindow * window), (window))
LUMIRA_LAZY_FUNCTION(libglfw, int, glfwInit, (void), ())
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwMakeContextCurrent, (GLFWwindow * window), (window))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwPollEvents, (void), ())
LUMIRA_LAZY_FUNCTION(libglfw, GLFWcharfun, glfwSetCharCallback, (GLFWwindow * window, GLFWcharfun callback),
                     (window, callback))
LUMIRA_LAZY_FUNCTION(libglfw, GLFWcursorposfun, glfwSetCursorPosCallback,
                     (GLFWwindow * window, GLFWcursorposfun callback), (window, callback))
LUMIRA_LAZY_FUNCTION(libglfw, GLFWmousebuttonfun, glfwSetMouseButtonCallback,
                     (GLFWwindow * window, GLFWmousebuttonfun callback), (window, callback))
LUMIRA_LAZY_FUNCTION(libglfw, GLFWkeyfun, glfwSetKeyCallback, (GLFWwindow * window, GLFWkeyfun callback),
                     (window, callback))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwSetWindowAttrib, (GLFWwindow * window, int attrib, int value),
                     (window, attrib, value))
LUMIRA_LAZY_FUNCTION(libglfw, GLFWwindowfocusfun, glfwSetWindowFocusCallback,
                     (GLFWwindow * window, GLFWwindowfocusfun callback), (window, callback))
LUMIRA_LAZY_FUNCTION(libglfw, GLFWwindowiconifyfun, glfwSetWindowIconifyCallback,
                     (GLFWwindow * window, GLFWwindowiconifyfun callback), (window, callback))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwSetWindowSize, (GLFWwindow * window, int width, int height),
                     (window, width, height))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwSetWindowUserPointer, (GLFWwindow * window, void* pointer), (window, pointer))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwSwapBuffers, (GLFWwindow * window), (window))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwSwapInterval, (int interval), (interval))
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwTerminate, (void), ())
LUMIRA_LAZY_FUNCTION(libglfw, void, glfwWindowHint, (int hint, int value), (hint, value))
LUMIRA_LAZY_FUNCTION(libglfw, int, glfwWindowShouldClose, (GLFWwindow * window), (window))
