-- Real arithmetic: the points of a 900 x 900 grid inside the Mandelbrot set.
local count = 0
for y = 0, 899 do
  for x = 0, 899 do
    local cr = x / 450.0 - 2.0
    local ci = y / 450.0 - 1.0
    local zr, zi, i = 0.0, 0.0, 0
    while i < 100 and zr * zr + zi * zi <= 4.0 do
      local t = zr * zr - zi * zi + cr
      zi = 2 * zr * zi + ci
      zr = t
      i = i + 1
    end
    if i == 100 then count = count + 1 end
  end
end
print(count)
