// A map refused after the game began: once the first tic has run, a map
// whose lumps the level set-up refuses ends that load instead of the
// program (I_TryRecoverable). What follows is one rule for both engines:
// a run that exists for its demo or timing ends with the refusal; any
// other prints it once, ends a recording of the game (written, and said
// in one line), tells the player on screen in the words of the line
// (files by their base names), and lets the half-built level go: a
// title-loop demo is passed over, anything else goes to the title
// sequence. What the refused attempt set for its own time only is put
// back by the unwinding of the attempt (d_held_t).
// Depends on: recoverable errors, the lump directory's file names, the
// tic loop's network game.
#pragma once

struct d_refusal_hooks_t
{
    // True when the run exists for what it plays or times: a refused map
    // ends it.
    bool (*RunEndsOnRefusal)();
    // Ends a recording of the game that is given up: the demo is written
    // and said in one line, and the program goes on.
    void (*EndRecording)();
    // The engine's message prompt ended by a key, over whatever runs.
    void (*ShowNotice)(const char *text);
    // Lets the half-built level go: nothing may draw or tick it (the
    // automap closed, sounds stopped, rewind frames dropped, no user game,
    // the title state, no action pending).
    void (*AbandonLevel)();
    // True while a demo plays.
    bool (*DemoPlays)();
    // Ends the refused demo as a played one ends: the title loop goes on.
    void (*PassOverDemo)();
    // Starts the title sequence from its first step.
    void (*StartTitle)();
};

// Registered once at start-up (D_SetEngine); null members do nothing.
void D_SetRefusalHooks(const d_refusal_hooks_t *hooks);

// Tells the player on screen, through the engine's prompt, the refusal in
// the words of its line with each file named by its base name. Not while
// connected to a network game: a prompt there would wait for a key while
// the others play on; what that game does is the network side's.
void D_ShowRefusal(const char *text);

// The rule for a map refused as it loads, after the first tic: text as
// I_TryRecoverable gave it; demo_start when the load was a demo's start.
// Fatal (text) when the run exists for its demo or timing.
void D_LevelRefused(const char *text, bool demo_start);

// A value an attempt sets for its own time only (a setting held aside
// while a level is set up): put back when the attempt ends, and when a
// refused map ends it early, since the refusal unwinds the attempt.
template <typename T>
class d_held_t
{
  public:
    d_held_t(T &place, T during) : place_(place), kept_(place) { place_ = during; }
    ~d_held_t() { place_ = kept_; }
    d_held_t(const d_held_t &) = delete;
    d_held_t &operator=(const d_held_t &) = delete;

  private:
    T &place_;
    T kept_;
};
