// The engine's platform in the browser, run before the game (emcc --pre-js).
//
// Saved files: SDL puts them under /libsdl, which lives in memory. That folder is kept in the
// browser's IndexedDB: read back before the game starts, and written back every time the game
// replaces a file (the engine calls Module.mwPersistFiles after each durable write), so a
// reload or a closed tab keeps everything that was flushed.
//
// Sound: browsers keep audio suspended until the player touches the page, so the first touch,
// click or key resumes SDL's audio context.

(function () {
  var kSaveFolder = '/libsdl';
  var syncing = false;
  var again = false;
  var waiting = [];

  function persistFiles() {
    // One write-back at a time; writes during one are covered by one more after it.
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error)
        console.error('Midnight Ward: the save could not be kept in the browser: ' + error);
      if (again) {
        again = false;
        persistFiles();
        return;
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(); });
    });
  }

  function mountSaves() {
    FS.mkdir(kSaveFolder);
    FS.mount(IDBFS, {}, kSaveFolder);
    addRunDependency('mw-saves');
    FS.syncfs(true, function (error) {
      // Without IndexedDB (some private modes) the game still runs, keeping nothing.
      if (error)
        console.warn('Midnight Ward: no lasting storage, the game will not be saved: ' + error);
      removeRunDependency('mw-saves');
    });
  }

  function resumeAudio() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running')
      sdl.audioContext.resume();
  }

  Module['mwPersistFiles'] = persistFiles;
  // Resolves once everything written so far is in IndexedDB.
  Module['mwFilesPersisted'] = function () {
    return new Promise(function (resolve) {
      if (syncing) waiting.push(resolve);
      else resolve();
    });
  };
  Module['preRun'] = [].concat(Module['preRun'] || [], [mountSaves]);
  // touchend and pointerup count as the player's gesture on phones; touchstart does not.
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
})();
