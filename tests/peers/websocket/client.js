// Node's own ws client, for the side-by-side benchmark: COUNT echo round
// trips one at a time over TLS with the test CA.
//   node client.js URL CA_FILE COUNT
//     -> prints one JSON line: {"rps":..,"p50_us":..,"p99_us":..}
'use strict';
var fs = require('fs');
var WebSocket = require('ws');

var count = Number(process.argv[4] || 10000);
var ws = new WebSocket(process.argv[2], { ca: fs.readFileSync(process.argv[3]) });
var payload = 'benchmark payload of a typical game message';
var lat = [];
var t0 = 0;
var start = 0;

ws.on('open', function() {
  start = process.hrtime.bigint();
  t0 = start;
  ws.send(payload);
});
ws.on('message', function() {
  var now = process.hrtime.bigint();
  lat.push(Number(now - t0) / 1000);
  if (lat.length === count) {
    var secs = Number(now - start) / 1e9;
    lat.sort(function(a, b) { return a - b; });
    process.stdout.write(JSON.stringify({ rps: count / secs, p50_us: lat[Math.floor(count / 2)],
                                          p99_us: lat[Math.min(count - 1, Math.floor(count * 99 / 100))] }) + '\n');
    ws.close();
    return;
  }
  t0 = process.hrtime.bigint();
  ws.send(payload);
});
ws.on('error', function(e) {
  process.stderr.write(String(e) + '\n');
  process.exit(1);
});
