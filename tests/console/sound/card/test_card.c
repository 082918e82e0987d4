/* A sound card for tests: an ALSA playback device that plays into a file. Like a real card it
 * takes the frames written at the negotiated rate against the clock (not as fast as they
 * come), wakes its user once a period, as a card's interrupt does, and stops with an underrun
 * when everything written has been played. It logs every event with the wall time, so that a
 * test can tell when each frame was heard.
 *
 * In an .asoundrc (the library is built as libasound_module_pcm_testcard.so):
 *   pcm_type.testcard { lib "<path of the library>" }
 *   pcm.!default { type testcard; samples "<dir>/samples.raw"; log "<dir>/card.log" }
 * Options besides the two files: `rate N` (the one rate the card takes; otherwise any rate
 * from 8000 to 192000 Hz), `channels N` (1 or 2; otherwise either) and `period N` (the one
 * period size in frames; needs `channels`).
 *
 * samples: the frames as written, signed 16-bit little-endian, interleaved, appended.
 * log, one line an event (times are wall-clock seconds, CLOCK_REALTIME):
 *   open T
 *   params rate=R channels=C period=P buffer=B
 *   prepare T                 a new stream; its frames count from 0
 *   start T                   the stream's frame 0 is heard at T, frame n at T + n / R
 *   write T pos=N frames=K offset=F   K frames at position N of the stream, frame F of samples
 *   underrun T dry=D          the stream ran dry: its last frame was heard at D
 *   stop T
 *   close T frames=F          F frames written in all
 */
#define _GNU_SOURCE
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <errno.h>
#include <math.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

typedef struct {
  snd_pcm_ioplug_t io;
  FILE* samples;
  FILE* log;
  int timer;                   /* the period interrupt, a timerfd on CLOCK_MONOTONIC */
  int running;                 /* started and not stopped */
  int dry;                     /* ran dry while running: an underrun until prepared */
  struct timespec start_clock; /* CLOCK_MONOTONIC at start: the pace of the frames */
  double start_wall;           /* CLOCK_REALTIME at the same moment: for the log */
  snd_pcm_uframes_t written;   /* frames written into this stream */
  unsigned long long offset;   /* frames in the samples file */
} card_t;

static double wall_now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static void note(card_t* card, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void note(card_t* card, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(card->log, format, args);
  va_end(args);
  fflush(card->log);
}

/* Frames the card has played since the start, by the clock, to the nearest frame. */
static snd_pcm_uframes_t played(const card_t* card) {
  if (!card->running) return 0;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double seconds = (double)(now.tv_sec - card->start_clock.tv_sec) +
                         (double)(now.tv_nsec - card->start_clock.tv_nsec) * 1e-9;
  return seconds <= 0 ? 0 : (snd_pcm_uframes_t)llround(seconds * card->io.rate);
}

/* Sets the interrupt: every period from the start while running (a fifth of a millisecond
 * after each period's end, so the clock is surely past it), else readable at once (a card
 * that does not play has room, or nothing to wait for). */
static void set_timer(card_t* card) {
  struct itimerspec when;
  memset(&when, 0, sizeof when);
  if (card->running) {
    const long long period_ns = (long long)card->io.period_size * 1000000000LL / card->io.rate;
    when.it_interval.tv_sec = (time_t)(period_ns / 1000000000LL);
    when.it_interval.tv_nsec = (long)(period_ns % 1000000000LL);
    when.it_value.tv_sec = when.it_interval.tv_sec;
    when.it_value.tv_nsec = when.it_interval.tv_nsec + 200000;
    if (when.it_value.tv_nsec >= 1000000000L) {
      when.it_value.tv_sec += 1;
      when.it_value.tv_nsec -= 1000000000L;
    }
  } else {
    when.it_value.tv_nsec = 1;
  }
  timerfd_settime(card->timer, 0, &when, NULL);
}

static int card_start(snd_pcm_ioplug_t* io) {
  card_t* card = io->private_data;
  clock_gettime(CLOCK_MONOTONIC, &card->start_clock);
  card->start_wall = wall_now();
  card->running = 1;
  set_timer(card);
  note(card, "start %.6f\n", card->start_wall);
  return 0;
}

static int card_stop(snd_pcm_ioplug_t* io) {
  card_t* card = io->private_data;
  card->running = 0;
  set_timer(card);
  note(card, "stop %.6f\n", wall_now());
  return 0;
}

/* Whether the stream has run dry: the card has played all that was written (while draining,
 * the stream just ends there). Logs the underrun once. */
static int ran_dry(card_t* card) {
  if (card->dry) return 1;
  if (!card->running || card->io.state == SND_PCM_STATE_DRAINING) return 0;
  if (played(card) < card->written) return 0;
  card->dry = 1;
  note(card, "underrun %.6f dry=%.6f\n", wall_now(),
       card->start_wall + (double)card->written / card->io.rate);
  return 1;
}

/* Where the card plays in its buffer, or an underrun. */
static snd_pcm_sframes_t card_pointer(snd_pcm_ioplug_t* io) {
  card_t* card = io->private_data;
  if (ran_dry(card)) return -EPIPE;
  snd_pcm_uframes_t at = played(card);
  if (at > card->written) at = card->written;
  return (snd_pcm_sframes_t)(at % io->buffer_size);
}

static snd_pcm_sframes_t card_transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                                       snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
  card_t* card = io->private_data;
  const char* frames = (const char*)areas[0].addr + (areas[0].first + areas[0].step * offset) / 8;
  const size_t bytes = (size_t)snd_pcm_frames_to_bytes(io->pcm, (snd_pcm_sframes_t)size);
  if (fwrite(frames, 1, bytes, card->samples) != bytes || fflush(card->samples) != 0) return -EIO;
  note(card, "write %.6f pos=%lu frames=%lu offset=%llu\n", wall_now(),
       (unsigned long)card->written, (unsigned long)size, card->offset);
  card->written += size;
  card->offset += size;
  return (snd_pcm_sframes_t)size;
}

static int card_prepare(snd_pcm_ioplug_t* io) {
  card_t* card = io->private_data;
  card->running = 0;
  card->dry = 0;
  card->written = 0;
  set_timer(card);
  note(card, "prepare %.6f\n", wall_now());
  return 0;
}

static int card_hw_params(snd_pcm_ioplug_t* io, snd_pcm_hw_params_t* params) {
  card_t* card = io->private_data;
  (void)params;
  note(card, "params rate=%u channels=%u period=%lu buffer=%lu\n", io->rate, io->channels,
       (unsigned long)io->period_size, (unsigned long)io->buffer_size);
  return 0;
}

/* Ready for frames when a period's room is free (the default wake-up of ALSA's users), or
 * when not playing; an error once the stream ran dry. */
static int card_poll_revents(snd_pcm_ioplug_t* io, struct pollfd* pfd, unsigned int nfds,
                             unsigned short* revents) {
  card_t* card = io->private_data;
  (void)nfds;
  if (card->running && (pfd[0].revents & POLLIN)) {
    /* Takes the interrupt; a read that finds none due (EAGAIN) leaves nothing to take. */
    uint64_t ticks;
    const ssize_t got = read(card->timer, &ticks, sizeof ticks);
    (void)got;
  }
  if (ran_dry(card)) {
    *revents = POLLOUT | POLLERR;
  } else if (!card->running) {
    *revents = POLLOUT;
  } else {
    const snd_pcm_uframes_t at = played(card);
    const snd_pcm_uframes_t queued = at < card->written ? card->written - at : 0;
    *revents = queued + io->period_size <= io->buffer_size ? POLLOUT : 0;
  }
  return 0;
}

static int card_close(snd_pcm_ioplug_t* io) {
  card_t* card = io->private_data;
  note(card, "close %.6f frames=%llu\n", wall_now(), card->offset);
  fclose(card->log);
  fclose(card->samples);
  close(card->timer);
  free(card);
  return 0;
}

static const snd_pcm_ioplug_callback_t card_callbacks = {
    .start = card_start,
    .stop = card_stop,
    .pointer = card_pointer,
    .transfer = card_transfer,
    .prepare = card_prepare,
    .hw_params = card_hw_params,
    .poll_revents = card_poll_revents,
    .close = card_close,
};

/* Frees what a failed open made. */
static int give_up(card_t* card, int err) {
  if (card->samples) fclose(card->samples);
  if (card->log) fclose(card->log);
  if (card->timer >= 0) close(card->timer);
  free(card);
  return err;
}

SND_PCM_PLUGIN_DEFINE_FUNC(testcard) {
  const char *samples = NULL, *log = NULL;
  long rate = 0, channels = 0, period = 0;
  snd_config_iterator_t i, next;
  (void)root;
  snd_config_for_each(i, next, conf) {
    snd_config_t* entry = snd_config_iterator_entry(i);
    const char* id;
    if (snd_config_get_id(entry, &id) < 0) continue;
    if (!strcmp(id, "comment") || !strcmp(id, "type") || !strcmp(id, "hint")) continue;
    int err = 0;
    if (!strcmp(id, "samples")) {
      err = snd_config_get_string(entry, &samples);
    } else if (!strcmp(id, "log")) {
      err = snd_config_get_string(entry, &log);
    } else if (!strcmp(id, "rate")) {
      err = snd_config_get_integer(entry, &rate);
    } else if (!strcmp(id, "channels")) {
      err = snd_config_get_integer(entry, &channels);
    } else if (!strcmp(id, "period")) {
      err = snd_config_get_integer(entry, &period);
    } else {
      SNDERR("testcard: unknown option %s", id);
      return -EINVAL;
    }
    if (err < 0) {
      SNDERR("testcard: bad value for %s", id);
      return -EINVAL;
    }
  }
  if (!samples || !log || stream != SND_PCM_STREAM_PLAYBACK || rate < 0 || channels < 0 ||
      channels > 2 || period < 0 || (period > 0 && channels == 0)) {
    SNDERR("testcard: needs samples and log, plays only, 1 or 2 channels, period with channels");
    return -EINVAL;
  }

  card_t* card = calloc(1, sizeof *card);
  if (!card) return -ENOMEM;
  card->timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  card->samples = fopen(samples, "ab");
  card->log = fopen(log, "a");
  if (card->timer < 0 || !card->samples || !card->log) return give_up(card, -EIO);
  note(card, "open %.6f\n", wall_now());

  card->io.version = SND_PCM_IOPLUG_VERSION;
  card->io.name = "test card";
  card->io.callback = &card_callbacks;
  card->io.private_data = card;
  card->io.poll_fd = card->timer;
  card->io.poll_events = POLLIN;
  int err = snd_pcm_ioplug_create(&card->io, name, stream, mode);
  if (err < 0) return give_up(card, err);

  static const unsigned int access[] = {SND_PCM_ACCESS_RW_INTERLEAVED,
                                        SND_PCM_ACCESS_MMAP_INTERLEAVED};
  static const unsigned int formats[] = {SND_PCM_FORMAT_S16_LE};
  const unsigned frame_bytes = 2 * (unsigned)(channels ? channels : 2);
  const unsigned lowest_rate = rate ? (unsigned)rate : 8000;
  const unsigned highest_rate = rate ? (unsigned)rate : 192000;
  const unsigned period_bytes = (unsigned)period * frame_bytes;
  if ((err = snd_pcm_ioplug_set_param_list(&card->io, SND_PCM_IOPLUG_HW_ACCESS, 2, access)) < 0 ||
      (err = snd_pcm_ioplug_set_param_list(&card->io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats)) < 0 ||
      (err = snd_pcm_ioplug_set_param_minmax(&card->io, SND_PCM_IOPLUG_HW_CHANNELS,
                                             channels ? (unsigned)channels : 1,
                                             channels ? (unsigned)channels : 2)) < 0 ||
      (err = snd_pcm_ioplug_set_param_minmax(&card->io, SND_PCM_IOPLUG_HW_RATE, lowest_rate,
                                             highest_rate)) < 0 ||
      (err = snd_pcm_ioplug_set_param_minmax(&card->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES,
                                             period ? period_bytes : 64,
                                             period ? period_bytes : 65536)) < 0 ||
      (err = snd_pcm_ioplug_set_param_minmax(&card->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 32)) < 0 ||
      (err = snd_pcm_ioplug_set_param_minmax(&card->io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 128,
                                             262144)) < 0) {
    snd_pcm_ioplug_delete(&card->io);
    return err;
  }
  *pcmp = card->io.pcm;
  return 0;
}
/* ALSA's macro ends in a semicolon of its own, which ISO C does not allow here. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma clang diagnostic ignored "-Wextra-semi"
#endif
SND_PCM_PLUGIN_SYMBOL(testcard)
#pragma GCC diagnostic pop
