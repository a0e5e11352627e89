// SPDX-License-Identifier: GPL-2.0-or-later
// The board: which devices the event time serves.
#include <tarvelin/mouse_driver.h>
#include <tarvelin/pc_timer.h>
#include <tarvelin/runtime.h>
#include "interrupts_internal.h"

namespace pc {

const pc_board board = {
    .mouse_deliver = mouse_driver_deliver,
    .key_push = rt_key_push,
    .exit = rt_exit,
    .raise_ctrlbreak = rt_raise_ctrlbreak,
    .service_terminate = rt_service_terminate,
    .service_ctrlbreak = rt_service_ctrlbreak,
    .signal_pending = rt_signal_pending,
    .timer_mask = pc_timer_mask,
    .timer_service = pc_timer_service,
    .timer_next_due_ns = pc_timer_next_due_ns,
};

}  // namespace pc
