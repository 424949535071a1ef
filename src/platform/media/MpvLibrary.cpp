// The libmpv functions the player uses, each forwarding to libmpv, which is opened at the first
// call instead of at the program's start: libmpv brings some 230 libraries with it, and loading
// them costs every start (a sync-only run included) about 80 ms of CPU time.
//
// When libmpv cannot be opened, mpv_create returns null (which the player reports as a core that
// could not be created), the other calls fail with MPV_ERROR_GENERIC or do nothing, and
// mpv_error_string says why. Any thread, as libmpv's own functions.

#include <mpv/client.h>
#include <mpv/render.h>

#include <string>

#include "platform/media/LazyLibrary.h"

namespace {

// libmpv's file name for the client API these headers declare: its major version is the
// library's.
std::string LibraryName() { return "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16); }

const vitrina::media::LazyLibrary& Library() {
  static const vitrina::media::LazyLibrary library(LibraryName());
  return library;
}

}  // namespace

extern "C" {

mpv_handle* mpv_create(void) {
  static auto* const fn = Library().Symbol<decltype(mpv_create)>("mpv_create");
  return fn != nullptr ? fn() : nullptr;
}

int mpv_initialize(mpv_handle* ctx) {
  static auto* const fn = Library().Symbol<decltype(mpv_initialize)>("mpv_initialize");
  return fn != nullptr ? fn(ctx) : MPV_ERROR_GENERIC;
}

void mpv_terminate_destroy(mpv_handle* ctx) {
  static auto* const fn = Library().Symbol<decltype(mpv_terminate_destroy)>("mpv_terminate_destroy");
  if (fn != nullptr) fn(ctx);
}

const char* mpv_error_string(int error) {
  static auto* const fn = Library().Symbol<decltype(mpv_error_string)>("mpv_error_string");
  return fn != nullptr ? fn(error) : "libmpv could not be loaded";
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
  static auto* const fn = Library().Symbol<decltype(mpv_set_option_string)>("mpv_set_option_string");
  return fn != nullptr ? fn(ctx, name, data) : MPV_ERROR_GENERIC;
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level) {
  static auto* const fn = Library().Symbol<decltype(mpv_request_log_messages)>("mpv_request_log_messages");
  return fn != nullptr ? fn(ctx, min_level) : MPV_ERROR_GENERIC;
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format) {
  static auto* const fn = Library().Symbol<decltype(mpv_observe_property)>("mpv_observe_property");
  return fn != nullptr ? fn(mpv, reply_userdata, name, format) : MPV_ERROR_GENERIC;
}

int mpv_set_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format, void* data) {
  static auto* const fn = Library().Symbol<decltype(mpv_set_property_async)>("mpv_set_property_async");
  return fn != nullptr ? fn(ctx, reply_userdata, name, format, data) : MPV_ERROR_GENERIC;
}

int mpv_get_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format) {
  static auto* const fn = Library().Symbol<decltype(mpv_get_property_async)>("mpv_get_property_async");
  return fn != nullptr ? fn(ctx, reply_userdata, name, format) : MPV_ERROR_GENERIC;
}

int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args) {
  static auto* const fn = Library().Symbol<decltype(mpv_command_async)>("mpv_command_async");
  return fn != nullptr ? fn(ctx, reply_userdata, args) : MPV_ERROR_GENERIC;
}

mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
  static auto* const fn = Library().Symbol<decltype(mpv_wait_event)>("mpv_wait_event");
  return fn != nullptr ? fn(ctx, timeout) : nullptr;
}

void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
  static auto* const fn = Library().Symbol<decltype(mpv_set_wakeup_callback)>("mpv_set_wakeup_callback");
  if (fn != nullptr) fn(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
  static auto* const fn = Library().Symbol<decltype(mpv_render_context_create)>("mpv_render_context_create");
  return fn != nullptr ? fn(res, mpv, params) : MPV_ERROR_GENERIC;
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback, void* callback_ctx) {
  static auto* const fn =
      Library().Symbol<decltype(mpv_render_context_set_update_callback)>("mpv_render_context_set_update_callback");
  if (fn != nullptr) fn(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx) {
  static auto* const fn = Library().Symbol<decltype(mpv_render_context_update)>("mpv_render_context_update");
  return fn != nullptr ? fn(ctx) : 0;
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
  static auto* const fn = Library().Symbol<decltype(mpv_render_context_render)>("mpv_render_context_render");
  return fn != nullptr ? fn(ctx, params) : MPV_ERROR_GENERIC;
}

void mpv_render_context_free(mpv_render_context* ctx) {
  static auto* const fn = Library().Symbol<decltype(mpv_render_context_free)>("mpv_render_context_free");
  if (fn != nullptr) fn(ctx);
}

}  // extern "C"
