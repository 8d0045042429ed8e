// The benchmark page's side: the shipped map for the program, ?n=N
// repetitions, and the program's result line as window.benchResult.
var Module = typeof Module !== 'undefined' ? Module : {};
(function() {
  const repetitions = new URLSearchParams(location.search).get('n');
  Module['arguments'] = ['/maps/map1.txt'].concat(repetitions ? [repetitions] : []);
  Module['preRun'] = [function() {
    FS.mkdir('/maps');
    FS.writeFile('/maps/map1.txt', RaycasterShippedMap);
  }];
  Module['print'] = function(line) {
    const prefix = 'benchResult ';
    if (!line.startsWith(prefix)) return console.log(line);
    window.benchResult = JSON.parse(line.slice(prefix.length));
    document.getElementById('result').textContent = JSON.stringify(window.benchResult, null, 2);
  };
})();
